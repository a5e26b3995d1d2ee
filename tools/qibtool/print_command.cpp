// qibtool print FILE... (--pdf OUT | --printer NAME): lays the files out as the
// viewer's print command does and prints them. Needs a QApplication (main()
// makes one for this command only).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string_view>
#include <vector>

#include "app_printer.h"
#include "command.h"
#include "errors.h"
#include "main_print_job.h"
#include "settings_file.h"
#include "strings_printer.h"
#include "system_text.h"
#include "text_file.h"

namespace qibtool {
namespace {

struct PrintOptions {
    std::vector<std::string> files;
    std::string pdf;
    std::string printer;
    int columns = 0;  // 0: as the settings say
    bool lineNumbers = false;
    std::string settings;  // an INI file with stored print settings
    std::string font;  // UTF-8 as given
    int size = 0;  // 0: as the settings say
};

// What the page layout honours: one to three columns, and the font sizes it lays out.
constexpr int kMaxColumns = 3;
constexpr int kMinSize = TStringsPrinter::kMinFontSize;
constexpr int kMaxSize = TStringsPrinter::kMaxFontSize;

bool ParseInt(const std::string& text, int& value) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    value = std::stoi(text);
    return true;
}

// Returns false on a usage error; problem tells a value out of range.
bool Parse(const std::vector<std::string>& args, PrintOptions& o, std::string& problem) {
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
            if (!ParseInt(args[++i], o.columns) || o.columns < 1 || o.columns > kMaxColumns) {
                problem = "--columns takes 1 to " + std::to_string(kMaxColumns);
                return false;
            }
        } else if (arg == "--size" && hasValue) {
            if (!ParseInt(args[++i], o.size) || o.size < kMinSize || o.size > kMaxSize) {
                problem = "--size takes " + std::to_string(kMinSize) + " to " + std::to_string(kMaxSize) + " points";
                return false;
            }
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

// The family that stands in for a font the system does not have, empty when
// the font (or its configured substitute) is there.
QString StandInFamily(const QString& family) {
    const QString actual = QFontInfo(QFont(family)).family();
    if (actual.compare(family, Qt::CaseInsensitive) == 0) return {};
    for (const QString& substitute : QFont::substitutes(family))
        if (actual.compare(substitute, Qt::CaseInsensitive) == 0) return {};
    return actual;
}

std::string WriteFailure(const std::string& path, int error) {
    return "cannot write " + path + ": " + std::strerror(error);
}

struct FdGuard {
    int fd;
    ~FdGuard() { ::close(fd); }
};

// The PDF goes to a temporary file first and is copied to OUT with every
// write checked: the PDF writer keeps its own write errors to itself, so a
// full disk or a device like /dev/full would otherwise pass for success.
class PdfTarget {
public:
    // Opens OUT, so a path that cannot be written fails before the layout,
    // and makes the temporary file. An existing OUT stays as it is until the
    // PDF is complete; one made here goes again when printing fails.
    explicit PdfTarget(const std::string& out) : outPath_(out) {
        constexpr int kFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY;
        out_ = ::open(out.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
        created_ = out_ >= 0;
        if (out_ < 0 && errno == EEXIST) out_ = ::open(out.c_str(), kFlags);
        if (out_ < 0) throw toolkit::WriteError(WriteFailure(out, errno));
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "qibtool-XXXXXX.pdf").string();
        const int temp = ::mkstemps(pattern.data(), 4);
        if (temp < 0) {
            const int error = errno;
            ::close(out_);
            if (created_) ::unlink(out.c_str());
            throw toolkit::WriteError(WriteFailure(pattern, error));
        }
        ::close(temp);
        tempPath_ = pattern;
    }
    ~PdfTarget() {
        if (out_ >= 0) {
            ::close(out_);
            if (created_) ::unlink(outPath_.c_str());
        }
        if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    }
    PdfTarget(const PdfTarget&) = delete;
    PdfTarget& operator=(const PdfTarget&) = delete;

    const std::string& TempPath() const { return tempPath_; }

    // Copies the finished PDF to OUT, a chunk at a time.
    void Commit() {
        const FdGuard guard{toolkit::OpenRegularFile(tempPath_)};
        const int in = guard.fd;
        // A PDF the writer could not finish (its own disk full) lacks the end marker.
        struct stat st {};
        char tail[32] = {};
        const off_t tailSize = ::fstat(in, &st) == 0 ? std::min<off_t>(st.st_size, sizeof tail) : 0;
        if (tailSize < 6 || ::pread(in, tail, static_cast<std::size_t>(tailSize), st.st_size - tailSize) != tailSize ||
            std::string_view(tail, static_cast<std::size_t>(tailSize)).find("%%EOF") == std::string_view::npos)
            throw toolkit::WriteError("cannot write " + outPath_ + ": the PDF writer could not finish the file");
        if (::fstat(out_, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(out_, 0) != 0)
            throw toolkit::WriteError(WriteFailure(outPath_, errno));
        std::vector<char> chunk(1 << 20);
        for (;;) {
            ssize_t got = ::read(in, chunk.data(), chunk.size());
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) throw toolkit::WriteError("cannot write " + outPath_ + ": " + std::strerror(errno));
            if (got == 0) break;
            for (const char* data = chunk.data(); got > 0;) {
                const ssize_t n = ::write(out_, data, static_cast<std::size_t>(got));
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) throw toolkit::WriteError(WriteFailure(outPath_, errno));
                data += n;
                got -= n;
            }
        }
        const int fd = out_;
        out_ = -1;
        if (::close(fd) != 0) throw toolkit::WriteError(WriteFailure(outPath_, errno));
    }

private:
    std::string outPath_;
    std::string tempPath_;
    int out_ = -1;
    bool created_ = false;
};

int RunPrint(const std::vector<std::string>& args, Streams& io) {
    PrintOptions o;
    std::string problem;
    if (!Parse(args, o, problem)) {
        if (!problem.empty()) io.err << "qibtool: " << problem << '\n';
        return UsageError(PrintCommand(), io.err);
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        io.err << "qibtool: print needs the application object\n";
        return kExitFailure;
    }
    try {
        toolkit::StringList job;
        for (const std::string& file : o.files) AddFilePrintLines(file, job);

        TStringsPrinter printer("StringsPrinter1");
        ApplyMainPrinterDesign(printer);
        // The header's %f shows the folder of the mails, as the viewer shows its own.
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::absolute(o.files.front(), ec).parent_path();
        printer.SetFileName(toolkit::SjisFromPath(folder));
        if (o.settings.empty()) {
            ApplyDefaultPageSettings(printer);
        } else {
            // As the viewer does: the stored settings replace the design, FileName among them.
            LoadSettingsFile(printer, o.settings);
        }
        if (o.columns != 0) printer.SetColumnCount(o.columns);
        if (o.lineNumbers) printer.SetLineNumber(true);
        if (!o.font.empty()) {
            printer.Font().Name = toolkit::SjisFromSystemText(o.font);
            const QString standIn = StandInFamily(QString::fromStdString(o.font));
            if (!standIn.isEmpty())
                io.err << "qibtool: font '" << o.font << "' not found; '" << standIn.toStdString() << "' stands in\n";
        }
        if (o.size != 0) printer.Font().SetSize(o.size);
        const int32_t points = printer.LaidOutFontSize();
        if (points != printer.Font().Size())
            io.err << "qibtool: font height " << printer.Font().Height << " is out of range; printing at " << points
                   << (points == 1 ? " point\n" : " points\n");
        const QString platform = QGuiApplication::platformName();
        printer.ShowProgressDialog = platform != "offscreen" && platform != "minimal";

        toolkit::QtPrinterDevice& device = toolkit::AppQtPrinter();
        std::unique_ptr<PdfTarget> pdf;
        if (!o.pdf.empty()) {
            pdf = std::make_unique<PdfTarget>(o.pdf);
            device.SetPdfOutput(pdf->TempPath());
        } else if (!device.SelectPrinter(toolkit::SjisFromSystemText(o.printer))) {
            io.err << "qibtool: no printer named '" << o.printer << "'\n";
            return kExitFailure;
        }
        if (!printer.Print(job, device)) {
            io.err << "qibtool: printing cancelled\n";
            return kExitFailure;
        }
        if (pdf) pdf->Commit();
    } catch (const toolkit::WriteError& e) {
        io.err << "qibtool: " << e.what() << '\n';
        return kExitFailure;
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
