// qibtool settings FILE.ini [--sjis]: the print settings stored in the file,
// as the viewer would load them.
#include <ostream>

#include "command.h"
#include "errors.h"
#include "settings_text.h"
#include "store_ini.h"
#include "strings_printer.h"
#include "text_file.h"
#include "text_writer.h"

namespace qibtool {
namespace {

int RunSettings(const std::vector<std::string>& args, Streams& io) {
    const std::string* file = nullptr;
    bool sjis = false;
    if (!ParseFileAndSjis(args, file, sjis)) return UsageError(SettingsCommand(), io.err);
    try {
        if (!toolkit::FileExists(*file)) throw toolkit::FileOpenError(*file);
        TStringsPrinter printer;
        LoadComponentFromIni(printer, *file, "StringsPrinter1", "Property");
        if (printer.Name.empty()) {
            io.err << "qibtool: " << *file << " holds no print settings\n";
            return kExitFailure;
        }
        TextWriter writer(io.out, sjis, io.outIsTerminal);
        for (const std::string& line : DescribeSettings(printer)) writer.WriteLine(line);
    } catch (const toolkit::FileOpenError& e) {
        io.err << "qibtool: " << e.what() << '\n';
        return kExitFailure;
    } catch (const toolkit::FileTooLargeError& e) {
        io.err << "qibtool: " << e.what() << '\n';
        return kExitFailure;
    } catch (const toolkit::Error& e) {
        io.err << "qibtool: " << *file << ": " << e.what() << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace

const Command& SettingsCommand() {
    static const Command command{"settings", kSettingsUsage, kSettingsSummary, RunSettings};
    return command;
}

}  // namespace qibtool
