// Looking through a text sixteen bytes at a time for the few places where a
// search could start: a key byte, a key pair of bytes, and if asked any byte
// of 0x80 and above.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

struct ScanKey {
    unsigned char first;
    int second;  // -1: any byte
};

// Keys beyond this many are not looked for sixteen bytes at a time.
inline constexpr std::size_t kMostScanKeys = 8;

// The first i from from on where at(i) is true, trying at only the bytes of
// a block of sixteen that holds a key (every byte with more keys than
// kMostScanKeys, and in the last bytes); npos when there is none.
template <typename At>
std::size_t FirstKeyed(std::string_view text, std::size_t from, const std::vector<ScanKey>& keys, bool highBytes,
                       At&& at) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = from;
    if (keys.size() <= kMostScanKeys) {
        using Bytes = unsigned char __attribute__((vector_size(16)));
        Bytes first[kMostScanKeys], second[kMostScanKeys];
        for (std::size_t k = 0; k < keys.size(); ++k)
            for (int lane = 0; lane < 16; ++lane) {
                first[k][lane] = keys[k].first;
                second[k][lane] = static_cast<unsigned char>(keys[k].second);
            }
        for (; n > i && n - i >= 17; i += 16) {
            Bytes v, next;
            std::memcpy(&v, p + i, 16);
            std::memcpy(&next, p + i + 1, 16);
            decltype(v == next) hit{};
            if (highBytes) hit = v >= 0x80;
            for (std::size_t k = 0; k < keys.size(); ++k)
                hit |= keys[k].second < 0 ? v == first[k] : (v == first[k]) & (next == second[k]);
            std::uint64_t lanes[2];
            std::memcpy(lanes, &hit, 16);
            if ((lanes[0] | lanes[1]) == 0) continue;
            for (std::size_t j = i; j < i + 16; ++j)
                if (at(j)) return j;
        }
    }
    for (; i < n; ++i)
        if (at(i)) return i;
    return std::string_view::npos;
}
