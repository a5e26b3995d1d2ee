// qibtool settings FILE.ini [--sjis]: the print settings the viewer would use
// with the file: those stored in it, applied over the window's design settings.
#include <ostream>

#include "command.h"
#include "errors.h"
#include "main_print_job.h"
#include "settings_file.h"
#include "settings_text.h"
#include "strings_printer.h"
#include "text_writer.h"

namespace qibtool {
namespace {

int RunSettings(const std::vector<std::string>& args, Streams& io) {
    const std::string* file = nullptr;
    bool sjis = false;
    if (!ParseFileAndSjis(args, file, sjis)) return UsageError(SettingsCommand(), io.err);
    try {
        TStringsPrinter printer("StringsPrinter1");
        ApplyMainPrinterDesign(printer);
        LoadSettingsFile(printer, *file);
        TextWriter writer(io.out, sjis, io.outIsTerminal);
        for (const std::string& line : DescribeSettings(printer)) writer.WriteLine(line);
    } catch (const toolkit::Error& e) {
        io.err << "qibtool: " << e.what() << '\n';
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
