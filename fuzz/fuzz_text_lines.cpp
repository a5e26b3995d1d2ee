// Line splitting on arbitrary bytes. Checks that ForEachLine hands out the
// text in order with only the breaks (CR LF, LF, CR) left out, and that
// ForEachLineIn gives the same lines from a stream read in small chunks
// (size from the first byte), so breaks and CR LF pairs cut by a chunk
// boundary are found too.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "text_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::size_t chunkSize = 1 + data[0] % 64;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::vector<std::string> lines;
    std::size_t pos = 0;
    toolkit::ForEachLine(text, [&](std::string_view line) {
        // Each line starts where the previous break ended.
        FUZZ_CHECK(line.data() == text.data() + pos);
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string_view::npos);
        pos += line.size();
        if (pos < text.size()) {
            FUZZ_CHECK(text[pos] == '\r' || text[pos] == '\n');
            pos += text.substr(pos, 2) == "\r\n" ? 2 : 1;
        }
        lines.emplace_back(line);
    });
    FUZZ_CHECK(pos == text.size());
    // A final break adds no empty line; an empty text has none.
    if (!text.empty() && text.back() != '\n' && text.back() != '\r') FUZZ_CHECK(!lines.empty());

    std::istringstream in{std::string(text)};
    std::size_t k = 0;
    toolkit::ForEachLineIn(in, chunkSize, [&](std::string_view line) {
        FUZZ_CHECK(k < lines.size() && line == lines[k]);
        ++k;
    });
    FUZZ_CHECK(k == lines.size());
    return 0;
}
