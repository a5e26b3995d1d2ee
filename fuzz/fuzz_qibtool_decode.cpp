// qibtool decode on arbitrary standard input. The first byte picks the mode and
// --sjis; now and then an unknown argument checks the usage path. Checks the
// exit code, that nothing goes to stderr, one output line per input line in
// jis mode (the one mode that cannot make a line break), and that jis --sjis
// passes text without escapes or shift-out unchanged.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "qibtool.h"
#include "text_lines.h"

namespace {

const char* const kModes[8] = {"jis", "euc", "utf8", "base64", "qp", "header", "jis", "utf8"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const unsigned selector = data[0];
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string mode = kModes[selector & 7];
    const bool sjis = (selector & 8) != 0;
    const bool bad = (selector & 0xF0) == 0xF0;

    std::vector<std::string> args = {"decode", mode};
    if (sjis) args.push_back("--sjis");
    if (bad) args.push_back(input.substr(0, 8));
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = qibtool::Run(args, in, out, err);
    if (bad) {
        if (code == 2) FUZZ_CHECK(out.str().empty() && !err.str().empty());
        return 0;
    }
    FUZZ_CHECK(code == 0);
    FUZZ_CHECK(err.str().empty());

    const std::string result = out.str();
    std::size_t lines = 0;
    std::string joined;
    toolkit::ForEachLine(input, [&](std::string_view line) {
        ++lines;
        joined.append(line);
        joined.push_back('\n');
    });
    FUZZ_CHECK(result.size() >= lines);
    if (lines > 0) FUZZ_CHECK(result.back() == '\n');
    // Every other mode can make a line break from other bytes (0x8A pairs in
    // EUC-JP, overlong UTF-8, =0A in quoted-printable, base64).
    if (mode == "jis") {
        std::size_t breaks = 0;
        for (char c : result) breaks += c == '\n';
        FUZZ_CHECK(breaks == lines);
    }
    const bool plain = input.find('\x1B') == std::string::npos && input.find('\x0E') == std::string::npos;
    if (mode == "jis" && sjis && plain) FUZZ_CHECK(result == joined);
    return 0;
}
