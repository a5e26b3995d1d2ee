// The qibtool command line, callable in-process so tests can drive it.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace qibtool {

// args excludes the program name. Returns the process exit code:
// 0 success, 1 failure, 2 usage error.
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace qibtool
