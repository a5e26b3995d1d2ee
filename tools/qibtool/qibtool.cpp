#include "qibtool.h"

#include <iterator>
#include <ostream>
#include <vector>

#include "command.h"

namespace qibtool {
namespace {

using CommandGetter = const Command& (*)();
constexpr CommandGetter kCommands[] = {DecodeCommand, ShowCommand, ListCommand};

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
    out << "\nText is written as UTF-8 unless --sjis asks for the Shift_JIS bytes.\n";
}

}  // namespace

void RegisterCommand(const Command& (*getter)()) { Commands().push_back(getter); }

int UsageError(const Command& command, std::ostream& err) {
    err << "usage: qibtool " << command.name << ' ' << command.usage << '\n';
    return kExitUsage;
}

int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << "usage: qibtool COMMAND [ARGS] (qibtool --help lists the commands)\n";
        return kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintHelp(out);
        return kExitOk;
    }
    for (CommandGetter get : Commands()) {
        const Command& c = get();
        if (args[0] == c.name) {
            Streams io{in, out, err};
            const std::vector<std::string> rest(args.begin() + 1, args.end());
            return c.run(rest, io);
        }
    }
    err << "qibtool: unknown command '" << args[0] << "' (qibtool --help lists the commands)\n";
    return kExitUsage;
}

}  // namespace qibtool
