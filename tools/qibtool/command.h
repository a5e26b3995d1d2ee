// What every qibtool subcommand provides.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace qibtool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

struct Streams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

struct Command {
    const char* name;
    const char* usage;    // arguments after the command name
    const char* summary;  // one line for --help
    int (*run)(const std::vector<std::string>& args, Streams& io);
};

// Prints "usage: qibtool NAME USAGE" on stderr and returns kExitUsage.
int UsageError(const Command& command, std::ostream& err);

const Command& DecodeCommand();
const Command& ShowCommand();
const Command& ListCommand();
// Built only with Qt (qibtool_print); main() registers it.
const Command& PrintCommand();

}  // namespace qibtool
