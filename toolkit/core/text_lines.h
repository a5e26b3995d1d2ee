// Splitting text into lines the way mail and read-me files are split.
#pragma once

#include <cstring>
#include <istream>
#include <string>
#include <string_view>

namespace toolkit {

// Calls onLine for each line; breaks are CR LF, a lone LF or a lone CR, and a
// final break adds no empty line.
template <typename OnLine>
void ForEachLine(std::string_view text, OnLine&& onLine) {
    const char* const p = text.data();
    const std::size_t n = text.size();
    if (n == 0) return;
    // Where the next LF and the next CR are (n: none left). Each is searched
    // again only once passed, so every byte is scanned once for each.
    const auto next = [&](char c, std::size_t from) {
        const void* hit = std::memchr(p + from, c, n - from);
        return hit != nullptr ? static_cast<std::size_t>(static_cast<const char*>(hit) - p) : n;
    };
    std::size_t start = 0, lf = next('\n', 0), cr = next('\r', 0);
    for (;;) {
        const std::size_t end = lf < cr ? lf : cr;
        onLine(text.substr(start, end - start));
        if (end == n) return;
        start = end + ((end == cr && end + 1 < n && p[end + 1] == '\n') ? 2 : 1);
        if (start == n) return;
        if (lf < start) lf = next('\n', start);
        if (cr < start) cr = next('\r', start);
    }
}

// The same lines as ForEachLine on everything the stream holds, read in
// chunks so that only the unfinished last line is kept between reads.
template <typename OnLine>
void ForEachLineIn(std::istream& in, std::size_t chunkSize, OnLine&& onLine) {
    std::string pending;
    for (;;) {
        const std::size_t kept = pending.size();
        pending.resize(kept + chunkSize);
        in.read(pending.data() + kept, static_cast<std::streamsize>(chunkSize));
        pending.resize(kept + static_cast<std::size_t>(in.gcount()));
        if (pending.size() == kept) break;
        // A CR at the very end may be the first half of a CR LF.
        const std::size_t end = pending.back() == '\r' ? pending.size() - 1 : pending.size();
        const std::size_t lastBreak = std::string_view(pending.data(), end).find_last_of("\r\n");
        if (lastBreak == std::string_view::npos) continue;
        ForEachLine(std::string_view(pending.data(), lastBreak + 1), onLine);
        pending.erase(0, lastBreak + 1);
    }
    ForEachLine(pending, onLine);
}

}  // namespace toolkit
