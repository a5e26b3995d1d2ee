// A quick look at a body part in UTF-8 before it is turned into the
// program's text: whether a search text could be in it at all. Most parts
// hold no character that could start a match, or only a few places to try.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "key_scan.h"

class Utf8BodyFilter {
public:
    // sjisQuery as TextMatcher takes it.
    explicit Utf8BodyFilter(std::string_view sjisQuery);

    // False when the look cannot rule on the text (it starts with a
    // character the code page lacks, or holds a control byte).
    bool Usable() const { return !pattern_.empty(); }

    // Whether well-formed UTF-8, read into the program's text and folded as
    // TextMatcher folds it, could hold the search text.
    bool MayHold(std::string_view utf8) const;

private:
    // Where a match can start: made at the first UTF-8 text looked at, as
    // most searches meet none.
    struct Starts {
        std::once_flag made;
        std::vector<std::uint64_t> codePoints;  // bit per BMP code point a match can start with
        std::vector<ScanKey> keys;              // more than kMostScanKeys: every byte is tried
    };
    const Starts& MadeStarts() const;
    bool MatchesAt(std::string_view utf8, std::size_t at, const Starts& starts) const;

    std::u16string pattern_;
    std::unique_ptr<Starts> starts_;
};
