/*
 * Turns a QPrinter's settings into CUPS options and submits a finished file through a CUPS library
 * opened at run time. The printer's own settings come first, then the pairs that the print dialog
 * left in the print engine. The library is looked up once and the result, good or bad, is kept, so
 * a failed lookup is not tried again. A missing library and a refused job both end in a
 * PrinterError.
 */
#include "cups_submit.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include <QByteArray>
#include <QPageLayout>
#include <QPrintEngine>
#include <QPrinter>
#include <QStringList>
#include <string>
#include <utility>
#include <vector>

#include "app_printer.h"

namespace toolkit {

namespace {
// Where Qt's CUPS engine keeps the print dialog's options (name, value, ...).
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The CUPS library is opened on the first job, not at start-up: with its own
// libraries (TLS, Kerberos, Avahi) it would add milliseconds to every start.
struct CupsLibrary {
    // decltype only reads the prototypes in cups.h, so the header is needed to build but these
    // members make no link-time reference to the library.
    decltype(&cupsPrintFile) printFile = nullptr;
    decltype(&cupsLastErrorString) lastErrorString = nullptr;
    std::string failure;  // why the library is not there
};

const CupsLibrary& Cups() {
    static const CupsLibrary library = [] {
        CupsLibrary found;
        void* handle = nullptr;
        for (const char* name : {"libcups.so.2", "libcups.2.dylib", "libcups.so"}) {
            if ((handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr) break;
            const char* reason = ::dlerror();
            if (found.failure.empty()) found.failure = reason != nullptr ? reason : name;  // the usual name's reason
        }
        if (handle == nullptr) return found;
        // An earlier name may have failed before this one opened. Callers take a non-empty failure
        // to mean that there is no library, so the old reason must go.
        found.failure.clear();
        // The handle is never closed, which keeps these pointers valid until the process ends.
        found.printFile = reinterpret_cast<decltype(&cupsPrintFile)>(::dlsym(handle, "cupsPrintFile"));
        found.lastErrorString = reinterpret_cast<decltype(&cupsLastErrorString)>(::dlsym(handle, "cupsLastErrorString"));
        if (found.printFile == nullptr || found.lastErrorString == nullptr) found.failure = "cupsPrintFile";
        return found;
    }();
    return library;
}

[[noreturn]] void Refused(const std::string& reason) {
    throw PrinterError(std::string("プリンタが印刷を受け付けません (") + reason + ")");
}
}  // namespace

void SubmitToCupsQueue(QPrinter& printer, const QString& file, const QString& title) {
    std::vector<std::pair<QByteArray, QByteArray>> options;
    const QPageLayout layout = printer.pageLayout();
    options.emplace_back("media", layout.pageSize().key().toLocal8Bit());
    if (printer.copyCount() > 1) {
        options.emplace_back("copies", QByteArray::number(printer.copyCount()));
        if (printer.collateCopies()) options.emplace_back("Collate", "True");
    }
    const bool portrait = layout.orientation() == QPageLayout::Portrait;
    switch (printer.duplex()) {
        case QPrinter::DuplexNone: options.emplace_back("sides", "one-sided"); break;
        // Auto depends on the orientation: upright pages turn about the long edge, landscape pages
        // about the short one.
        case QPrinter::DuplexAuto:
            options.emplace_back("sides", portrait ? "two-sided-long-edge" : "two-sided-short-edge");
            break;
        case QPrinter::DuplexLongSide: options.emplace_back("sides", "two-sided-long-edge"); break;
        case QPrinter::DuplexShortSide: options.emplace_back("sides", "two-sided-short-edge"); break;
    }
    if (!portrait) options.emplace_back("landscape", "");
    const QStringList dialogOptions = printer.printEngine()->property(kCupsOptions).toStringList();
    // Names and values alternate in the list; a last name without a value is dropped, so five
    // entries give two pairs. Nothing is merged: a name already set above is then listed twice,
    // the dialog's entry later.
    for (qsizetype i = 0; i + 1 < dialogOptions.size(); i += 2)
        options.emplace_back(dialogOptions[i].toLocal8Bit(), dialogOptions[i + 1].toLocal8Bit());

    std::vector<cups_option_t> cupsOptions;
    // The entries only point into the byte arrays, so options must stay alive and unchanged until
    // printFile has returned.
    for (auto& [name, value] : options) cupsOptions.push_back({name.data(), value.data()});
    // A queue instance ("queue/instance") prints on its queue.
    const QByteArray queue = printer.printerName().section(u'/', 0, 0).toLocal8Bit();
    const CupsLibrary& cups = Cups();
    if (!cups.failure.empty()) Refused(cups.failure);
    // The temporaries made by toLocal8Bit live until the end of this whole statement, so their
    // pointers hold throughout the call.
    const int job = cups.printFile(queue.constData(), file.toLocal8Bit().constData(), title.toLocal8Bit().constData(),
                                   static_cast<int>(cupsOptions.size()), cupsOptions.data());
    // CUPS returns the new job's number, or 0 on failure. The reason is fetched at once, since it
    // describes the latest CUPS operation.
    if (job == 0) {
        const char* reason = cups.lastErrorString();
        Refused(reason != nullptr ? reason : "");
    }
}

}  // namespace toolkit
