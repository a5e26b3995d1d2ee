// Splitting text into lines the way mail and read-me files are split.
#pragma once

#include <string_view>

namespace toolkit {

// Calls onLine for each line; breaks are CR LF, a lone LF or a lone CR, and a
// final break adds no empty line.
template <typename OnLine>
void ForEachLine(std::string_view text, OnLine&& onLine) {
    std::size_t start = 0;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (c != '\n' && c != '\r') {
            ++i;
            continue;
        }
        onLine(text.substr(start, i - start));
        i += (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    if (start < n) onLine(text.substr(start));
}

}  // namespace toolkit
