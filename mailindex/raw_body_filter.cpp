#include "raw_body_filter.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "charset_text.h"
#include "codex.h"
#include "key_scan.h"
#include "search_fold.h"

namespace {

// What every raw form of 7-bit text decodes to, folded for searching. Built
// with the decoder and the fold themselves, so that the two cannot differ.
struct RawUnits {
    std::array<char16_t, 128> copied{};    // a byte that passes unchanged
    std::array<char16_t, 128> halfKana{};  // a byte in half-width katakana mode (0x21..0x5F)
    std::vector<char16_t> pairs;           // j1 * 128 + j2 in kanji mode (both 0x21..0x7F)
    // Folded units that a kana unit and a sound mark unit join into.
    struct Joined {
        char16_t joined;
        char16_t base;
        char16_t mark;
    };
    std::vector<Joined> joins;
    bool sound = true;  // every form decodes to exactly one unit
};

bool IsPairByte(unsigned b) { return b >= 0x21 && b <= 0x7F; }

char16_t OneUnit(const std::string& sjis, bool& sound) {
    const std::u16string u = FoldForSearch(sjis);
    if (u.size() != 1) {
        sound = false;
        return 0;
    }
    return u[0];
}

std::string UnitBytes(char16_t u) {
    if (u < 0x100) return std::string(1, static_cast<char>(u));
    return {static_cast<char>(u >> 8), static_cast<char>(u & 0xFF)};
}

RawUnits MakeRawUnits() {
    RawUnits r;
    for (unsigned b = 0x20; b < 0x80; ++b) r.copied[b] = OneUnit(std::string(1, static_cast<char>(b)), r.sound);
    for (unsigned b = 0x21; b <= 0x5F; ++b)
        r.halfKana[b] = OneUnit(codex::JisToSjis(std::string("\x1B(I") + static_cast<char>(b)), r.sound);
    r.pairs.assign(128 * 128, 0);
    std::vector<char16_t> units;
    for (unsigned j1 = 0x21; j1 <= 0x7F; ++j1) {
        for (unsigned j2 = 0x21; j2 <= 0x7F; ++j2) {
            const std::string raw = {'\x1B', '$', 'B', static_cast<char>(j1), static_cast<char>(j2)};
            r.pairs[j1 * 128 + j2] = OneUnit(codex::JisToSjis(raw), r.sound);
            units.push_back(r.pairs[j1 * 128 + j2]);
        }
    }
    for (unsigned b = 0x20; b < 0x80; ++b) units.push_back(r.copied[b]);
    for (unsigned b = 0x21; b <= 0x5F; ++b) units.push_back(r.halfKana[b]);
    std::sort(units.begin(), units.end());
    units.erase(std::unique(units.begin(), units.end()), units.end());
    // Which two units the fold joins into one: tried for every unit a form
    // can give, followed by each unit a form can give that is a sound mark.
    std::vector<char16_t> marks;
    for (const char16_t u : units) {
        // か joins with ゛, は with both marks.
        if (FoldForSearch("\x82\xA9" + UnitBytes(u)).size() == 1 || FoldForSearch("\x82\xCD" + UnitBytes(u)).size() == 1)
            marks.push_back(u);
    }
    for (const char16_t base : units)
        for (const char16_t mark : marks) {
            const std::u16string u = FoldForSearch(UnitBytes(base) + UnitBytes(mark));
            if (u.size() == 1) r.joins.push_back({u[0], base, mark});
        }
    return r;
}

const RawUnits& Raw() {
    static const RawUnits raw = MakeRawUnits();
    return raw;
}

bool IsGapEscape(const unsigned char* p, std::size_t n, std::size_t at) {
    if (n - at < 3 || p[at] != 0x1B) return false;
    const unsigned char c1 = p[at + 1], c2 = p[at + 2];
    return (c1 == '$' && (c2 == 'B' || c2 == '@')) || (c1 == '(' && (c2 == 'B' || c2 == 'J' || c2 == 'I'));
}

// Past the bytes that switch modes and give no character: escape sequences,
// shift-out and shift-in.
std::size_t SkipGaps(const unsigned char* p, std::size_t n, std::size_t at) {
    for (;;) {
        if (at < n && (p[at] == 0x0E || p[at] == 0x0F))
            ++at;
        else if (at < n && IsGapEscape(p, n, at))
            at += 3;
        else
            return at;
    }
}

}  // namespace

// Why the look is sound: in 7-bit text every byte of 0x80 and above that the
// decoder writes starts a pair it writes whole, so the search reads the
// decoded line character by character as the decoder made them, each from one
// raw form. A match's characters therefore come from raw forms that follow
// one another in the line with nothing between them but mode switches.
RawBodyFilter::RawBodyFilter(std::string_view sjisQuery) : utf8_(sjisQuery) {
    // A control byte in the text could be one the decoder passes on in a way
    // the look does not follow (an escape byte it does not take as one).
    for (const char c : sjisQuery)
        if (static_cast<unsigned char>(c) < 0x20) return;
    const std::u16string pattern = FoldForSearch(sjisQuery);
    const RawUnits& raw = Raw();
    if (pattern.empty() || !raw.sound) return;

    const auto formsOf = [&](char16_t unit) {
        Forms f;
        for (unsigned b = 0x20; b < 0x80; ++b) f.copied[b] = raw.copied[b] == unit;
        for (unsigned b = 0x21; b <= 0x5F; ++b) f.halfKana[b] = raw.halfKana[b] == unit;
        for (std::size_t i = 0; i < raw.pairs.size(); ++i) {
            if (raw.pairs[i] != unit || raw.pairs[i] == 0) continue;
            if (f.pairs.empty()) f.pairs.assign(128 * 128 / 64, 0);
            f.pairs[i / 64] |= std::uint64_t{1} << (i % 64);
        }
        forms_.push_back(std::move(f));
        return forms_.size() - 1;
    };
    std::vector<Unit> units;
    for (const char16_t u : pattern) {
        Unit unit;
        unit.alternatives.push_back({formsOf(u), kNone});
        for (const RawUnits::Joined& j : raw.joins)
            if (j.joined == u) unit.alternatives.push_back({formsOf(j.base), formsOf(j.mark)});
        units.push_back(std::move(unit));
    }
    // The bytes a form of the first unit starts with.
    for (const Alternative& a : units.front().alternatives) {
        const Forms& f = forms_[a.first];
        for (unsigned b = 0; b < 128; ++b) {
            startAlways_[b] = startAlways_[b] || f.copied[b];
            startHalfKana_[b] = startHalfKana_[b] || f.halfKana[b];
        }
        for (std::size_t i = 0; i < f.pairs.size() * 64; ++i)
            if (f.pairs[i / 64] >> (i % 64) & 1) startAlways_[i / 128] = true;
    }
    // The same as a few keys to look for sixteen bytes at a time: a byte, or
    // the two bytes of a pair, which are far rarer than its first alone.
    std::vector<ScanKey> singles, halfKanaSingles, pairs;
    for (unsigned b = 0; b < 128; ++b) {
        bool copied = false;
        for (const Alternative& a : units.front().alternatives) copied = copied || forms_[a.first].copied[b];
        if (copied) singles.push_back({static_cast<unsigned char>(b), -1});
        if (startHalfKana_[b] && !copied) halfKanaSingles.push_back({static_cast<unsigned char>(b), -1});
    }
    for (const Alternative& a : units.front().alternatives) {
        const Forms& f = forms_[a.first];
        for (std::size_t i = 0; i < f.pairs.size() * 64; ++i)
            if (f.pairs[i / 64] >> (i % 64) & 1)
                pairs.push_back({static_cast<unsigned char>(i / 128), static_cast<int>(i % 128)});
    }
    if (singles.size() + halfKanaSingles.size() + pairs.size() > kMostScanKeys) {
        for (ScanKey& k : pairs) k.second = -1;  // then a pair's first byte alone
        std::sort(pairs.begin(), pairs.end(), [](ScanKey x, ScanKey y) { return x.first < y.first; });
        pairs.erase(std::unique(pairs.begin(), pairs.end(), [](ScanKey x, ScanKey y) { return x.first == y.first; }),
                    pairs.end());
    }
    startKeys_ = singles;
    startKeys_.insert(startKeys_.end(), pairs.begin(), pairs.end());
    startKeysHalfKana_ = startKeys_;
    startKeysHalfKana_.insert(startKeysHalfKana_.end(), halfKanaSingles.begin(), halfKanaSingles.end());
    for (const Forms& f : forms_)
        usesHalfKana_ = usesHalfKana_ || std::find(f.halfKana.begin(), f.halfKana.end(), true) != f.halfKana.end();
    units_ = std::move(units);
}

unsigned RawBodyFilter::FormsAt(const Forms& f, const unsigned char* p, std::size_t n, std::size_t at,
                                bool halfKana) {
    if (at >= n || p[at] >= 0x80) return 0;
    const unsigned b = p[at];
    unsigned lengths = 0;
    if (f.copied[b] || (halfKana && f.halfKana[b])) lengths |= 1;
    if (!f.pairs.empty() && n - at >= 2 && IsPairByte(b) && IsPairByte(p[at + 1])) {
        const std::size_t i = b * 128 + p[at + 1];
        if (f.pairs[i / 64] >> (i % 64) & 1) lengths |= 2;
    }
    return lengths;
}

bool RawBodyFilter::Match(const unsigned char* p, std::size_t n, std::size_t at, std::size_t k,
                          bool halfKana) const {
    if (k == units_.size()) return true;
    if (k > 0) at = SkipGaps(p, n, at);
    for (const Alternative& a : units_[k].alternatives) {
        const unsigned first = FormsAt(forms_[a.first], p, n, at, halfKana);
        for (std::size_t len = 1; len <= 2; ++len) {
            if (!(first & len)) continue;
            if (a.second == kNone) {
                if (Match(p, n, at + len, k + 1, halfKana)) return true;
                continue;
            }
            const std::size_t markAt = SkipGaps(p, n, at + len);
            const unsigned second = FormsAt(forms_[a.second], p, n, markAt, halfKana);
            for (std::size_t len2 = 1; len2 <= 2; ++len2)
                if ((second & len2) && Match(p, n, markAt + len2, k + 1, halfKana)) return true;
        }
    }
    return false;
}

bool RawBodyFilter::HalfKanaMatters(std::string_view text) const {
    // Half-width katakana mode needs a shift-out or its escape.
    return usesHalfKana_ &&
           (text.find('\x0E') != std::string_view::npos || text.find("\x1B(I") != std::string_view::npos);
}

std::size_t RawBodyFilter::FirstDoubt(std::string_view text, std::size_t from, bool halfKana) const {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    if (from >= n) return std::string_view::npos;
    const std::array<bool, 128>& extra = halfKana ? startHalfKana_ : startAlways_;
    const auto doubtAt = [&](std::size_t i) {
        const unsigned char b = p[i];
        return b >= 0x80 || ((startAlways_[b] || extra[b]) && Match(p, n, i, 0, halfKana));
    };
    return FirstKeyed(text, from, halfKana ? startKeysHalfKana_ : startKeys_, true, doubtAt);
}

bool RawBodyFilter::RulesOutPart(std::string_view bytes, std::string_view charset) const {
    // A NUL goes before the text is searched, which joins what it parts.
    if (bytes.find('\0') != std::string_view::npos) return false;
    const std::size_t doubt = FirstDoubt(bytes, 0, HalfKanaMatters(bytes));
    if (doubt == std::string_view::npos) {
        // Mails of one folder mostly name the same charset.
        thread_local std::string lastCharset = "\n";
        thread_local bool lastReads = false;
        if (charset != lastCharset) {
            lastCharset.assign(charset);
            lastReads = charset::SevenBitReadsAsJisOrAscii(charset);
        }
        return lastReads;
    }
    if (static_cast<unsigned char>(bytes[doubt]) < 0x80) return false;
    // 8-bit text: only UTF-8 with no escape is looked at.
    return utf8_.Usable() && charset::Utf8ReadsAsUtf8(charset) && bytes.find('\x1B') == std::string_view::npos &&
           charset::IsUtf8(bytes) && !utf8_.MayHold(bytes);
}

bool RawBodyFilter::RulesOut(std::string_view mail, LookBuffers& buffers) const {
    if (!Usable() || !mailbody::ScanTextParts(mail, buffers.parts)) return false;
    for (const mailbody::RawTextPart& part : buffers.parts) {
        std::string_view bytes = part.content;
        if (part.encoding != mailbody::TransferEncoding::None) {
            buffers.decoded.clear();
            if (!mailbody::AppendTransferDecoded(part, buffers.decoded)) return false;
            bytes = buffers.decoded;
        }
        if (!RulesOutPart(bytes, part.charset)) return false;
    }
    return true;
}
