// Runs qibtool in-process and keeps what it wrote.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "qibtool.h"

struct Result {
    int code;
    std::string out;
    std::string err;
};

inline Result RunTool(const std::vector<std::string>& args) {
    std::istringstream in;
    std::ostringstream out, err;
    const int code = qibtool::Run(args, in, out, err);
    return {code, out.str(), err.str()};
}
