#include "utf8_body_filter.h"

#include <algorithm>
#include <cstring>

#include "key_scan.h"
#include "search_fold.h"
#include "sjis_unicode.h"
#include "uni2sj.h"

namespace {

// The code point of the well-formed sequence at p (a character's first byte).
char32_t CodePointAt(const unsigned char* p, std::size_t& length) {
    const unsigned b = p[0];
    if (b < 0x80) {
        length = 1;
        return b;
    }
    if (b < 0xE0) {
        length = 2;
        return (b & 0x1F) << 6 | (p[1] & 0x3F);
    }
    if (b < 0xF0) {
        length = 3;
        return (b & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    }
    length = 4;
    return (b & 0x07) << 18 | (p[1] & 0x3F) << 12 | (p[2] & 0x3F) << 6 | (p[3] & 0x3F);
}

bool IsUserDefinedUnit(char16_t u) { return (u >> 8) >= 0xF0 && (u >> 8) <= 0xF9; }

// The first folded unit of each BMP code point's text, and whether it is its
// only one (a character the code page lacks is two). Built once.
struct FirstUnit {
    char16_t unit = 0;
    bool only = false;
    bool any = false;
};

const std::vector<FirstUnit>& FirstUnits() {
    static const std::vector<FirstUnit> table = [] {
        std::vector<FirstUnit> t(0x10000);
        std::string sjis;
        for (char32_t c = 0; c < 0x10000; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF) continue;  // never in well-formed UTF-8
            sjis.clear();
            uni2sj::AppendCodePoint(c, sjis);  // as the UTF-8 reading writes it
            const std::u16string units = FoldForSearch(sjis);
            if (!units.empty()) t[c] = {units[0], units.size() == 1, true};
        }
        return t;
    }();
    return table;
}

}  // namespace

// Why the look is sound: a match in the folded text starts at the first unit
// of some character, one that folds to the search text's first unit or is a
// kana that a following mark joins into it; folding from that character on
// gives the same units as folding the whole text, so trying the characters
// that follow it there decides.
Utf8BodyFilter::Utf8BodyFilter(std::string_view sjisQuery) {
    for (const char c : sjisQuery)
        if (static_cast<unsigned char>(c) < 0x20) return;
    std::u16string pattern = FoldForSearch(sjisQuery);
    // A character the code page lacks is two units, the first user-defined:
    // a match that starts with one is not looked for.
    if (pattern.empty() || IsUserDefinedUnit(pattern[0])) return;
    pattern_ = std::move(pattern);
    starts_ = std::make_unique<Starts>();
}

const Utf8BodyFilter::Starts& Utf8BodyFilter::MadeStarts() const {
    std::call_once(starts_->made, [this] {
        const char16_t first = pattern_[0];
        const std::vector<char16_t> bases = VoicedBases(first);  // kana that a mark joins into it
        std::vector<std::uint64_t>& codePoints = starts_->codePoints;
        codePoints.assign(0x10000 / 64, 0);
        std::vector<ScanKey> pairs, leads;
        std::string utf8;
        const std::vector<FirstUnit>& firstUnits = FirstUnits();
        for (char32_t c = 0; c < 0x10000; ++c) {
            const FirstUnit& f = firstUnits[c];
            const bool starts = f.any && (f.unit == first ||
                                          (f.only && std::find(bases.begin(), bases.end(), f.unit) != bases.end()));
            if (!starts) continue;
            codePoints[c / 64] |= std::uint64_t{1} << (c % 64);
            utf8.clear();
            toolkit::AppendUtf8(c, utf8);
            const auto b0 = static_cast<unsigned char>(utf8[0]);
            const ScanKey pair{b0, utf8.size() > 1 ? static_cast<unsigned char>(utf8[1]) : -1};
            const ScanKey lead{b0, -1};
            const auto same = [](ScanKey x, ScanKey y) { return x.first == y.first && x.second == y.second; };
            if (std::none_of(pairs.begin(), pairs.end(), [&](ScanKey k) { return same(k, pair); })) pairs.push_back(pair);
            if (std::none_of(leads.begin(), leads.end(), [&](ScanKey k) { return same(k, lead); })) leads.push_back(lead);
        }
        if (pairs.size() <= kMostScanKeys)
            starts_->keys = pairs;
        else if (leads.size() <= kMostScanKeys)
            starts_->keys = leads;
        else
            starts_->keys.assign(kMostScanKeys + 1, {0, -1});  // too many to look for: every byte is tried
    });
    return *starts_;
}

bool Utf8BodyFilter::MatchesAt(std::string_view utf8, std::size_t at, const Starts& starts) const {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    if ((p[at] & 0xC0) == 0x80) return false;  // inside a character
    std::size_t length;
    const char32_t c = CodePointAt(p + at, length);
    if (c >= 0x10000 || !(starts.codePoints[c / 64] >> (c % 64) & 1)) return false;
    // Each unit of the search text takes at most two characters (a kana and its mark).
    std::size_t end = at;
    for (std::size_t chars = 0; chars < 2 * pattern_.size() + 1 && end < utf8.size(); ++chars) {
        std::size_t n;
        CodePointAt(p + end, n);
        end = std::min(end + n, utf8.size());
    }
    std::string sjis;
    uni2sj::AppendUtf8Lossless(utf8.substr(at, end - at), sjis);
    const std::u16string units = FoldForSearch(sjis);
    return units.size() >= pattern_.size() && std::equal(pattern_.begin(), pattern_.end(), units.begin());
}

bool Utf8BodyFilter::MayHold(std::string_view utf8) const {
    if (pattern_.empty()) return true;
    const Starts& starts = MadeStarts();
    return FirstKeyed(utf8, 0, starts.keys, false, [&](std::size_t i) { return MatchesAt(utf8, i, starts); }) !=
           std::string_view::npos;
}
