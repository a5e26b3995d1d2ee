// The qibtool command line, callable in-process so tests can drive it.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace qibtool {

struct Command;

// Adds a command beyond the built-in ones (those that need more than the core
// libraries, registered by the program that links them).
void RegisterCommand(const Command& (*getter)());

// args excludes the program name. Returns the process exit code:
// 0 success, 1 failure, 2 usage error.
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace qibtool
