// qibtool print, settings and attachments: run qibtool-print, the part with
// Qt and GMime, so that decode, show and list start without loading them. It lies beside qibtool in
// the build tree and a portable copy, in the libexec folder once installed.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "command.h"

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace qibtool {
namespace {

std::string& ProgramPath() {
    static std::string path;
    return path;
}

#ifdef _WIN32
constexpr const char* kPrinterName = "qibtool-print.exe";
#else
constexpr const char* kPrinterName = "qibtool-print";
#endif

// Beside this program first; then the installed libexec folder, found
// relative to this program so that a moved prefix or a DESTDIR still works.
std::filesystem::path PrinterProgram() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) self = std::filesystem::absolute(ProgramPath(), ec);
    const std::filesystem::path beside = self.parent_path() / kPrinterName;
#ifdef QIB_LIBEXEC_FROM_BIN
    if (!std::filesystem::exists(beside, ec)) {
        const std::filesystem::path installed =
            (self.parent_path() / QIB_LIBEXEC_FROM_BIN / kPrinterName).lexically_normal();
        if (std::filesystem::exists(installed, ec)) return installed;
    }
#endif
    return beside;
}

int RunDelegate(const char* command, const std::vector<std::string>& args, Streams& io) {
    const std::string program = PrinterProgram().string();
    std::vector<std::string> argvStrings{program, command};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argvStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    io.out.flush();
#ifdef _WIN32
    const int rc = static_cast<int>(_spawnv(_P_WAIT, program.c_str(), argv.data()));
    if (rc >= 0) return rc;
#else
    execv(program.c_str(), argv.data());
#endif
    io.err << "qibtool: " << command << " needs " << program << ", which could not be started\n";
    return kExitFailure;
}

int RunPrintDelegate(const std::vector<std::string>& args, Streams& io) { return RunDelegate("print", args, io); }
int RunSettingsDelegate(const std::vector<std::string>& args, Streams& io) {
    return RunDelegate("settings", args, io);
}
int RunAttachmentsDelegate(const std::vector<std::string>& args, Streams& io) {
    return RunDelegate("attachments", args, io);
}

}  // namespace

const Command& PrintDelegateCommand(const char* argv0) {
    ProgramPath() = argv0 ? argv0 : "";
    static const Command command{"print", kPrintUsage, kPrintSummary, RunPrintDelegate};
    return command;
}

const Command& SettingsDelegateCommand(const char* argv0) {
    ProgramPath() = argv0 ? argv0 : "";
    static const Command command{"settings", kSettingsUsage, kSettingsSummary, RunSettingsDelegate};
    return command;
}

const Command& AttachmentsDelegateCommand(const char* argv0) {
    ProgramPath() = argv0 ? argv0 : "";
    static const Command command{"attachments", kAttachmentsUsage, kAttachmentsSummary, RunAttachmentsDelegate};
    return command;
}

}  // namespace qibtool
