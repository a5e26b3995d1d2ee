/*
 * Turns text lines into page pictures and sends them to a printer. Print first has CreatePages lay
 * out everything into a local page list, then passes the pages chosen by the settings to
 * PrintPages, so a cancelled layout sends nothing. Header and footer text is expanded during
 * layout through a hook that calls back into this object, with CurrentPageNumber as the shared
 * state.
 */
#include "strings_printer.h"

#include <algorithm>

#include "app_printer.h"
#include "clock.h"
#include "date_time.h"
#include "page_layout.h"
#include "print_job.h"
#include "progress_dialog.h"
#include "sjis_unicode.h"

TStringsPrinter::TStringsPrinter(std::string name)
    : TStoreComponent(std::move(name)), PrinterInfo(std::make_unique<TStringsPrinterInfo>()) {}

TStringsPrinter::~TStringsPrinter() = default;

void TStringsPrinter::Assign(const TStoreComponent& source) {
    const auto* other = dynamic_cast<const TStringsPrinter*>(&source);
    if (!other) {
        TStoreComponent::Assign(source);
        return;
    }
    // Copies the PrintSettings part alone: PrinterInfo, the current numbers, DocumentName and
    // PdfFolder keep the target's values.
    Settings() = other->Settings();
}

// Replaces % and the character after it; an unknown one stands for itself. On page 3, "%p/%%"
// becomes "3/%". Scanning single bytes works for '%' because it is below the Shift_JIS trail byte
// range.
std::string TStringsPrinter::ExpandHeaderText(const std::string& text) {
    int year = 0, month = 0, day = 0;
    toolkit::DecodeDate(toolkit::Now(), year, month, day);
    const std::string& fileName = FileName();
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            result += text[i];
            continue;
        }
        if (i + 1 >= text.size()) break;  // a lone % at the end adds nothing
        const char c = text[++i];
        switch (c) {
            case 'p': result += std::to_string(CurrentPageNumber); break;
            case 'f': result += fileName; break;
            case 'F': {
                // What follows the last separator; a trail byte never counts as one.
                std::size_t nameStart = 0;
                for (std::size_t k = 0; k < fileName.size(); ++k) {
                    const auto b = static_cast<unsigned char>(fileName[k]);
                    // A backslash can be the second byte of a Shift_JIS character, so both bytes
                    // are skipped here; otherwise a name could be cut in the middle of a
                    // character.
                    if (toolkit::IsSjisLeadByte(b)) {
                        ++k;
                        continue;
                    }
                    if (b == '\\' || b == ':' || b == '/') nameStart = k + 1;
                }
                result += fileName.substr(std::min(nameStart, fileName.size()));
                break;
            }
            case 'y': result += std::to_string(year); break;
            case 'm': result += std::to_string(month); break;
            case 'd': result += std::to_string(day); break;
            case 't': result += toolkit::FormatDateTime("hh:nn:ss", toolkit::Now()); break;
            default: result += c; break;
        }
    }
    return result;
}

DeviceMetrics TStringsPrinter::MetricsOf(toolkit::PrinterDevice& printer) {
    return ReadDeviceMetrics(printer, *PrinterInfo, toolkit::ScreenPixelsPerInch());
}

bool TStringsPrinter::CreatePages(const toolkit::StringList& lines, const DeviceMetrics& metrics, TMetaFileList& pages,
                                  const std::string& caption) {
    const TPageGeometry g = ComputePageGeometry(Settings(), metrics, lines.Count());
    PageLayoutHooks hooks;
    if (ShowProgressDialog) hooks.progress = ProgressDialogFor([caption](int, int) { return caption; });
    hooks.headerText = [this](const std::string& text, int32_t pageNumber) {
        // Must come before the expansion, which reads this member for %p.
        CurrentPageNumber = pageNumber;
        return ExpandHeaderText(text);
    };
    PageNumbers numbers;
    const bool done = LayOutPages(Settings(), g, lines, pages, numbers, hooks);
    // Set after a cancelled layout too, replacing the value the hook left.
    CurrentPageNumber = numbers.page;
    CurrentLineNumber = numbers.line;
    return done;
}

namespace {

// "印刷中 (12 / 2308 ページ)": the caption and the sheet being sent.
std::string SendingCaption(const std::string& caption, int sheet, int sheets) {
    return caption + " (" + std::to_string(sheet) + " / " + std::to_string(sheets) + toolkit::SjisFromUtf8(" ページ)");
}

}  // namespace

bool TStringsPrinter::Print(const toolkit::StringList& lines, toolkit::PrinterDevice& printer) {
    const std::string caption = toolkit::SjisFromUtf8("印刷中");
    TMetaFileList pages;
    if (!CreatePages(lines, MetricsOf(printer), pages, caption)) return false;
    // Sending a long job takes far longer than laying it out, so it shows its
    // progress too.
    PrintProgress progress;
    if (ShowProgressDialog)
        progress = ProgressDialogFor(
            [caption](int done, int total) { return SendingCaption(caption, std::min(done + 1, total), total); });
    return PrintPages(printer, pages, PagesToSend(Settings(), pages.Count()), DocumentName, progress);
}
