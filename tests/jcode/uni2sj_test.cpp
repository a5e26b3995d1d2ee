/*
 * Checks the Unicode to Shift_JIS conversion from the bottom up: the page tables, the lookup of
 * one code point, then the UTF-8 conversion of a character and of a whole string. A code point's
 * high byte finds its page through SjisPageIndex, and the page's first, count and offset mark its
 * slice of SjisPageEntries.
 */
#include <gtest/gtest.h>

#include "bytes.h"
#include "uni2sj.h"

using namespace uni2sj;

TEST(SjisPageTable, CountsAndLayout) {
    std::size_t entries = 0, mapped = 0;
    for (const SjisPage& p : SjisPageTable) {
        // Pages lie back to back: each offset is the sum of the counts before it, so no entry is
        // shared or left over between two pages.
        EXPECT_EQ(p.offset, entries);
        entries += p.count;
        // Every page starts and ends with a mapped entry.
        EXPECT_NE(SjisPageEntries[p.offset], 0) << std::hex << int(p.high);
        EXPECT_NE(SjisPageEntries[p.offset + p.count - 1], 0) << std::hex << int(p.high);
    }
    // Zero marks a hole inside a page, hence only 9,273 mapped among 23,835 entries.
    for (uint16_t e : SjisPageEntries) mapped += e != 0;
    EXPECT_EQ(std::size(SjisPageTable), 107u);
    EXPECT_EQ(entries, 23835u);
    EXPECT_EQ(mapped, 9273u);

    // Page 0x00 starts at 0xA7 and has 81 entries, so it ends at U+00F7; 8 of them are mapped.
    struct PageCase {
        uint8_t high, first;
        uint16_t count;
        int mapped;
    } pages[] = {{0x00, 0xA7, 81, 8},   {0x03, 0x91, 57, 48},  {0x04, 0x01, 81, 66},  {0x20, 0x10, 44, 14},
                 {0x21, 0x03, 210, 30}, {0x22, 0x00, 192, 36}, {0x23, 0x12, 1, 1},    {0x24, 0x60, 20, 20},
                 {0x25, 0x00, 240, 44}, {0x26, 0x05, 107, 7},  {0x30, 0x00, 255, 200}, {0x32, 0x31, 120, 8},
                 {0x33, 0x03, 203, 28}, {0xE0, 0x00, 256, 256}, {0xE7, 0x00, 88, 88},  {0xF8, 0xF0, 4, 4},
                 {0xF9, 0x29, 180, 2},  {0xFA, 0x0E, 32, 32},  {0xFF, 0x01, 229, 163}};
    for (const auto& c : pages) {
        // 255 marks a high byte without a page; this check must come before the lookup, since the
        // table has only 107 pages to index.
        ASSERT_NE(SjisPageIndex[c.high], 255);
        const SjisPage& p = SjisPageTable[SjisPageIndex[c.high]];
        EXPECT_EQ(p.high, c.high);
        EXPECT_EQ(p.first, c.first) << std::hex << int(c.high);
        EXPECT_EQ(p.count, c.count) << std::hex << int(c.high);
        int m = 0;
        for (int i = 0; i < p.count; ++i) m += SjisPageEntries[p.offset + i] != 0;
        EXPECT_EQ(m, c.mapped) << std::hex << int(c.high);
    }
    int ideographPages = 0, ideographs = 0;
    // 0x4E to 0x9F is 82 high bytes, and each of them must have a page.
    for (int h = 0x4E; h <= 0x9F; ++h) {
        ASSERT_NE(SjisPageIndex[h], 255) << h;
        const SjisPage& p = SjisPageTable[SjisPageIndex[h]];
        ++ideographPages;
        for (int i = 0; i < p.count; ++i) ideographs += SjisPageEntries[p.offset + i] != 0;
    }
    EXPECT_EQ(ideographPages, 82);
    EXPECT_EQ(ideographs, 6682);
}

TEST(UnicodeToSjis, TellingEntries) {
    const std::pair<uint32_t, uint16_t> cases[] = {
        {0x005C, 0x5C},   {0x007E, 0x7E},   {0x00A5, 0},      {0x203E, 0},      {0x00A2, 0},      {0x00AC, 0},
        {0x0080, 0},      {0x00A6, 0},      {0x00F8, 0},      {0x00A7, 0x8198}, {0x00F7, 0x8180}, {0x2015, 0x815C},
        {0x2014, 0},      {0xFF5E, 0x8160}, {0x301C, 0},      {0x2225, 0x8161}, {0x2016, 0},      {0xFF0D, 0x817C},
        {0x2212, 0},      {0xFFE0, 0x8191}, {0xFFE2, 0x81CA}, {0x3042, 0x82A0}, {0x30FC, 0x815B}, {0x4E00, 0x88EA},
        {0x2460, 0x8740}, {0x2160, 0x8754}, {0x2170, 0xEEEF}, {0x7E8A, 0xED40}, {0xFF02, 0xEEFC}, {0xFF61, 0xA1},
        {0xFF9F, 0xDF},   {0xF8F0, 0xA0},   {0xF8F3, 0xFF},   {0xE000, 0xF040}, {0xE757, 0xF9FC}, {0x0000, 0},
        {0x0041, 0x41},   {0x10000, 0},     {0x1F600, 0},     {0xFFFFFFFF, 0},  {0x0100, 0},      {0xFFFF, 0},
    };
    // An expected 0 means no mapping, and U+0000 gives it as well. U+0041 converts although page
    // 0x00 begins at 0xA7, so ASCII does not come from the page table.
    for (auto [cp, sjis] : cases) EXPECT_EQ(UnicodeToSjis(cp), sjis) << std::hex << cp;
}

TEST(Utf8ToSjis, SequencesAndFallbacks) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain ASCII ~\\", "plain ASCII ~\\"},
        {"\xE3\x81\x82", Bytes({0x82, 0xA0})},
        {"\xEF\xBD\xB1", Bytes({0xB1})},
        {"\xE2\x91\xA0", Bytes({0x87, 0x40})},
        {"\xE2\x80\x94", "\xE2\x80\x94"},  // U+2014 not in the table
        {"\xE3\x80\x9C", "\xE3\x80\x9C"},
        {"\xC2\xA5", "\xC2\xA5"},
        {"\xC3\xA9", "\xC3\xA9"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"a\xE3\x81", "a\xE3\x81"},  // cut short at the end
        {"a\xC3", "a\xC3"},
        {"\xC1\x81", "A"},  // overlong form gives its value
        // A stray continuation byte starts a six-byte sequence above U+FFFF.
        {"\x80\x81\x82\x83\x84\x85z", "\x80\x81\x82\x83\x84\x85z"},
        {"\x80zz", "\x80zz"},
        {"\xF8\x80\x80\x80\x80", "\xF8\x80\x80\x80\x80"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"\xE3\x81\x82x\xE3\x81\x84", Bytes({0x82, 0xA0, 'x', 0x82, 0xA2})},
    };
    // A sequence without a mapping is copied byte for byte, so no input is lost. The overlong C1
    // 81 is decoded by its bits, 1 x 64 + 1 = 0x41, which is A.
    for (const auto& c : cases) EXPECT_EQ(Utf8ToSjis(c.in), c.out);
}

TEST(Utf8CharToSjis, ConsumedBytes) {
    const auto r = Utf8CharToSjis("\xE3\x81\x82rest");
    EXPECT_EQ(r.consumed, 3u);
    EXPECT_EQ(r.bytes, Bytes({0x82, 0xA0}));
    // What is left of a cut sequence is consumed whole, so a loop over the text still moves on.
    // Only empty input consumes 0 here, and of the seven bytes from FC the last is left for the
    // next call.
    EXPECT_EQ(Utf8CharToSjis("\xE3\x81").consumed, 2u);
    EXPECT_EQ(Utf8CharToSjis("\xFC\x80\x80\x80\x80\x80\x80").consumed, 6u);
    EXPECT_EQ(Utf8CharToSjis("").consumed, 0u);
}
