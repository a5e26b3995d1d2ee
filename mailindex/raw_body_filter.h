// A quick look at a mail body before it is decoded: where, in 7-bit text
// without a transfer encoding, a search text could possibly begin. Most mails
// have no such place and need no decoding at all.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "key_scan.h"
#include "raw_text_parts.h"
#include "utf8_body_filter.h"

// What the look at a whole mail reuses from mail to mail.
struct LookBuffers {
    std::vector<mailbody::RawTextPart> parts;
    std::string decoded;
};

class RawBodyFilter {
public:
    // sjisQuery as TextMatcher takes it.
    explicit RawBodyFilter(std::string_view sjisQuery);

    // False for a text the look cannot rule out (control bytes in it, nothing
    // to look for): then every body must be decoded and searched.
    bool Usable() const { return !units_.empty(); }

    // Whether half-width katakana mode must be followed in text: the search
    // text has a character of it and text a way into it. Asked once a text.
    bool HalfKanaMatters(std::string_view text) const;

    // In the undecoded lines of text from from (a line start; no transfer
    // encoding), the first place where a line could, once decoded from
    // ISO-2022-JP, hold the search text (folded as TextMatcher folds it), or
    // the first byte of 0x80 and above (a line in another code, which the
    // look does not read); npos when there is none. halfKana: as
    // HalfKanaMatters(text) tells.
    std::size_t FirstDoubt(std::string_view text, std::size_t from, bool halfKana) const;

    // Whether the look rules out that the body of a whole mail holds the
    // search text: every text part it could be read from is looked at, with
    // its transfer encoding undone, as 7-bit text or as UTF-8. False when
    // the look cannot tell (then the mail must be read).
    bool RulesOut(std::string_view mail, LookBuffers& buffers) const;

private:
    // The same for one part's bytes, decoded from their transfer encoding.
    bool RulesOutPart(std::string_view bytes, std::string_view charset) const;

    // The raw forms one decoded character may have: a byte copied as it is,
    // a byte read in half-width katakana mode, or two bytes read in kanji mode.
    struct Forms {
        std::array<bool, 128> copied{};
        std::array<bool, 128> halfKana{};
        std::vector<std::uint64_t> pairs;  // bit j1 * 128 + j2; empty when none
    };
    // One search unit: its own forms, or a kana and a following sound mark
    // that the search joins into it (indexes of forms_).
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    struct Alternative {
        std::size_t first;
        std::size_t second;  // kNone: one character
    };
    struct Unit {
        std::vector<Alternative> alternatives;
    };

    // Whether units k... can start at (after mode switches).
    bool Match(const unsigned char* p, std::size_t n, std::size_t at, std::size_t k, bool halfKana) const;
    // Bit 1: a one-byte form of f is at at; bit 2: a two-byte one.
    static unsigned FormsAt(const Forms& f, const unsigned char* p, std::size_t n, std::size_t at, bool halfKana);

    std::vector<Forms> forms_;
    std::vector<Unit> units_;  // empty: not usable
    std::array<bool, 128> startAlways_{};
    std::array<bool, 128> startHalfKana_{};
    // Out of half-width katakana mode and in it.
    std::vector<ScanKey> startKeys_, startKeysHalfKana_;
    bool usesHalfKana_ = false;
    Utf8BodyFilter utf8_;
};
