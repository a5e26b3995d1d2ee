// qibtool print FILE... (--pdf OUT | --printer NAME): lays the files out as the
// viewer's print command does and prints them. Needs a QApplication (main()
// makes one for this command only).
#include <QApplication>
#include <QGuiApplication>
#include <filesystem>
#include <ostream>

#include "app_printer.h"
#include "command.h"
#include "errors.h"
#include "main_print_job.h"
#include "sjis_unicode.h"
#include "store_ini.h"
#include "text_file.h"
#include "strings_printer.h"

namespace qibtool {
namespace {

struct PrintOptions {
    std::vector<std::string> files;
    std::string pdf;
    std::string printer;
    int columns = 0;
    bool lineNumbers = false;
    std::string settings;  // an INI file with stored print settings
    std::string font;  // UTF-8 as given
    int size = 0;
};

bool ParseInt(const std::string& text, int& value) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    value = std::stoi(text);
    return true;
}

// Returns false on a usage error.
bool Parse(const std::vector<std::string>& args, PrintOptions& o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--pdf" && hasValue)
            o.pdf = args[++i];
        else if (arg == "--printer" && hasValue)
            o.printer = args[++i];
        else if (arg == "--settings" && hasValue)
            o.settings = args[++i];
        else if (arg == "--columns" && hasValue) {
            if (!ParseInt(args[++i], o.columns)) return false;
        } else if (arg == "--size" && hasValue) {
            if (!ParseInt(args[++i], o.size) || o.size == 0) return false;
        } else if (arg == "--font" && hasValue)
            o.font = args[++i];
        else if (arg == "--line-numbers")
            o.lineNumbers = true;
        else if (!arg.empty() && arg[0] == '-')
            return false;
        else
            o.files.push_back(arg);
    }
    return !o.files.empty() && (o.pdf.empty() != o.printer.empty());
}

bool IsMailFile(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext == ".qib";
}

// The print job: a mail's lines as the viewer prints them, a text file's lines.
void AddFile(const std::string& path, toolkit::StringList& job) {
    if (!IsMailFile(path)) {
        toolkit::StringList text;
        text.LoadFromFile(path);
        for (const std::string& line : text.Lines()) job.Add(line);
        return;
    }
    AddMailFilePrintLines(path, job);
}

int RunPrint(const std::vector<std::string>& args, Streams& io) {
    PrintOptions o;
    if (!Parse(args, o)) return UsageError(PrintCommand(), io.err);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        io.err << "qibtool: print needs the application object\n";
        return kExitFailure;
    }
    try {
        toolkit::StringList job;
        for (const std::string& file : o.files) AddFile(file, job);

        TStringsPrinter printer("StringsPrinter1");
        ApplyMainPrinterDesign(printer);
        // The header's %f shows the folder of the mails, as the viewer shows its
        // own; the path is UTF-8 and, like every text inside, becomes Shift_JIS.
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::absolute(o.files.front(), ec).parent_path();
        printer.SetFileName(toolkit::SjisFromUtf8(folder.string()));
        if (o.settings.empty()) {
            ApplyDefaultPageSettings(printer);
        } else {
            // As the viewer does: the stored settings replace the design, FileName among them.
            if (!toolkit::FileExists(o.settings)) throw toolkit::FileOpenError(o.settings);
            LoadComponentFromIni(printer, o.settings, "StringsPrinter1", "Property");
        }
        if (o.columns != 0) printer.SetColumnCount(o.columns);
        if (o.lineNumbers) printer.SetLineNumber(true);
        if (!o.font.empty()) printer.Font().Name = toolkit::SjisFromUtf8(o.font);
        if (o.size != 0) printer.Font().SetSize(o.size);
        const QString platform = QGuiApplication::platformName();
        printer.ShowProgressDialog = platform != "offscreen" && platform != "minimal";

        toolkit::QtPrinterDevice& device = toolkit::AppQtPrinter();
        if (!o.pdf.empty()) {
            device.SetPdfOutput(o.pdf);
        } else if (!device.SelectPrinter(toolkit::SjisFromUtf8(o.printer))) {
            io.err << "qibtool: no printer named '" << o.printer << "'\n";
            return kExitFailure;
        }
        if (!printer.Print(job)) {
            io.err << "qibtool: printing cancelled\n";
            return kExitFailure;
        }
    } catch (const toolkit::PrinterError& e) {
        io.err << "qibtool: " << e.what() << (o.pdf.empty() ? "" : " (PDF file " + o.pdf + ")") << '\n';
        return kExitFailure;
    } catch (const toolkit::Error& e) {
        io.err << "qibtool: " << e.what() << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace

const Command& PrintCommand() {
    static const Command command{"print", kPrintUsage, kPrintSummary, RunPrint};
    return command;
}

}  // namespace qibtool
