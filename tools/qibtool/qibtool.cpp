/*
 * Turns an argument list into one command's run and an exit code. Run bundles the streams;
 * Dispatch answers a help request itself or looks the first argument up in a table of command
 * getters and calls the match with the remaining arguments. The table is shared by the whole
 * process: it starts with the built-in commands and grows through RegisterCommand, so a program
 * registers its extras before it calls Run.
 */
#include "qibtool.h"

#include <iterator>
#include <new>
#include <ostream>
#include <vector>

#include "command.h"
#include "fd_output.h"

namespace qibtool {
namespace {

using CommandGetter = const Command& (*)();
constexpr CommandGetter kCommands[] = {DecodeCommand, ShowCommand, ListCommand, FindCommand, ExportCommand};

// The static is filled on the first call, so RegisterCommand finds the built-ins in place and
// appends after them.
std::vector<CommandGetter>& Commands() {
    static std::vector<CommandGetter> commands(std::begin(kCommands), std::end(kCommands));
    return commands;
}

void PrintHelp(std::ostream& out) {
    out << "usage: qibtool COMMAND [ARGS]\n\ncommands:\n";
    for (CommandGetter get : Commands()) {
        const Command& c = get();
        out << "  " << c.name << ' ' << c.usage << "\n      " << c.summary << '\n';
    }
    out << "\nText is written as UTF-8 unless --sjis asks for the Shift_JIS bytes.\n"
           "On a terminal, control characters other than TAB and line breaks are shown in\n"
           "caret notation (ESC as ^[, DEL as ^?); through a pipe or into a file they stay as they are.\n";
}

}  // namespace

void RegisterCommand(const Command& (*getter)()) { Commands().push_back(getter); }

// On success file points into args, so args must outlive its use. An empty argument passes as a
// file name, while a lone "-" or a second file gives false.
bool ParseFileAndSjis(const std::vector<std::string>& args, const std::string*& file, bool& sjis) {
    file = nullptr;
    sjis = false;
    for (const std::string& arg : args) {
        if (arg == "--sjis")
            sjis = true;
        else if ((!arg.empty() && arg[0] == '-') || file != nullptr)
            return false;
        else
            file = &arg;
    }
    return file != nullptr;
}

int UsageError(const Command& command, std::ostream& err) {
    err << "usage: qibtool " << command.name << ' ' << command.usage << '\n';
    return kExitUsage;
}

namespace {

int Dispatch(const std::vector<std::string>& args, Streams& io) {
    std::ostream& out = io.out;
    std::ostream& err = io.err;
    if (args.empty()) {
        err << "usage: qibtool COMMAND [ARGS] (qibtool --help lists the commands)\n";
        return kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintHelp(out);
        return kExitOk;
    }
    // The first match wins: a getter registered under a name already in the table shows up in the
    // help but is not run.
    for (CommandGetter get : Commands()) {
        const Command& c = get();
        if (args[0] == c.name) {
            const std::vector<std::string> rest(args.begin() + 1, args.end());
            return c.run(rest, io);
        }
    }
    err << "qibtool: unknown command '" << args[0] << "' (qibtool --help lists the commands)\n";
    return kExitUsage;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
        bool outIsTerminal, bool errIsTerminal) {
    Streams io{in, out, err, outIsTerminal, errIsTerminal};
    // This value stands when bad_alloc ends Dispatch before it returns a code.
    int code = kExitFailure;
    try {
        code = Dispatch(args, io);
    } catch (const std::bad_alloc&) {
        // Commands that know the file name say it; this is the last resort.
        err << "qibtool: out of memory\n";
    }
    // Output lost to a full disk or a closed descriptor is a failure, never success.
    out.flush();
    if (!out) {
        err << "qibtool: cannot write standard output: " << OutputFailureReason(out) << '\n';
        return kExitFailure;
    }
    return code;
}

}  // namespace qibtool
