#include <gtest/gtest.h>

#include "bytes.h"
#include "codex.h"

using namespace codex;

TEST(JisCodeToSjis, StandardArithmetic) {
    const std::pair<uint16_t, uint16_t> cases[] = {{0x2121, 0x8140}, {0x2422, 0x82A0}, {0x3021, 0x889F},
                                                   {0x2160, 0x8180}, {0x2448, 0x82C6}, {0x5F21, 0xE040},
                                                   {0x7E7E, 0xEFFC}, {0x5E7E, 0x9FFC}, {0x215F, 0x817E}};
    for (auto [jis, sjis] : cases) EXPECT_EQ(JisCodeToSjis(jis), sjis) << std::hex << jis;
}

TEST(JisPairToSjis, OnlySevenBitGraphicPairsConvert) {
    EXPECT_EQ(JisPairToSjis(Bytes({0x24, 0x22})), Bytes({0x82, 0xA0}));
    for (const std::string& unchanged : {Bytes({0x0D, 0x0A}), Bytes({0x20, 0x41}), Bytes({0x82, 0xA0}), Bytes({0x24}),
                                         std::string()})
        EXPECT_EQ(JisPairToSjis(unchanged), unchanged);
    EXPECT_EQ(JisPairToSjis(Bytes({0x24, 0x22, 0x24})), Bytes({0x82, 0xA0}));
    EXPECT_EQ(JisPairToSjis(Bytes({0x0D, 0x0A, 0x41})), Bytes({0x0D, 0x0A}));
}

TEST(HalfKanaToFull, BothTablesAndSoundMarks) {
    EXPECT_EQ(HalfKanaToFull(0xA1), Bytes({0x81, 0x42}));
    EXPECT_EQ(HalfKanaToFull(0xB1), Bytes({0x83, 0x41}));
    EXPECT_EQ(HalfKanaToFull(0xC4), Bytes({0x83, 0x67}));
    EXPECT_EQ(HalfKanaToFull(0xC5), Bytes({0x83, 0x69}));
    EXPECT_EQ(HalfKanaToFull(0xDD), Bytes({0x83, 0x93}));
    EXPECT_EQ(HalfKanaToFull(0xDE), Bytes({0x81, 0x4A}));
    EXPECT_EQ(HalfKanaToFull(0xDF), Bytes({0x81, 0x4B}));
}

TEST(JisToSjis, ModesAndEscapes) {
    const int ESC = 0x1B;
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {Bytes({ESC, '$', 'B', 0x24, 0x22, ESC, '(', 'B'}), Bytes({0x82, 0xA0})},
        {Bytes({ESC, '$', '@', 0x24, 0x22, ESC, '(', 'J', 'a'}), Bytes({0x82, 0xA0, 'a'})},
        {Bytes({ESC, '(', 'I', 0x31, ESC, '(', 'B'}), Bytes({0x83, 0x41})},
        // Shift-out and shift-in restore the mode before the shift-out.
        {Bytes({0x0E, 0x31, 0x0F, 'a'}), Bytes({0x83, 0x41, 'a'})},
        {Bytes({ESC, '$', 'B', 0x0E, 0x31, 0x0F, 0x24, 0x22}), Bytes({0x83, 0x41, 0x82, 0xA0})},
        // A kana and its voiced or semi-voiced mark become one character: ｶﾞ ガ, ﾍﾟ ペ, ｳﾞ ヴ; a
        // mark after a kana that takes none stays a mark of its own (ｱﾞ).
        {Bytes({ESC, '(', 'I', 0x36, 0x5E}), Bytes({0x83, 0x4B})},
        {Bytes({ESC, '(', 'I', 0x4D, 0x5F, 0x4D, 0x5E}), Bytes({0x83, 0x79, 0x83, 0x78})},
        {Bytes({ESC, '(', 'I', 0x33, 0x5E, 0x31, 0x5E}), Bytes({0x83, 0x94, 0x83, 0x41, 0x81, 0x4A})},
        {Bytes({0x0E, 0x36, 0x0F, 0x5E}), Bytes({0x83, 0x4A, 0x5E})},
        // Odd byte count in kanji mode: the last byte is copied.
        {Bytes({ESC, '$', 'B', 0x24, 0x22, 0x24}), Bytes({0x82, 0xA0, 0x24})},
        {Bytes({ESC, '$', 'B', 0x0D, 0x0A}), Bytes({0x0D, 0x0A})},
        // Katakana mode copies bytes outside 0x21-0x5F; a second shift-out is copied too.
        {Bytes({ESC, '(', 'I', 0x60, 0x0E, ' '}), Bytes({0x60, 0x0E, ' '})},
        // Shift-in outside katakana is an ordinary byte.
        {Bytes({0x0F, ESC, '$', 'B'}), Bytes({0x0F})},
        // Unknown escape in kanji mode pairs with the next byte and both are copied.
        {Bytes({ESC, '$', 'B', ESC, '$', 'D'}), Bytes({ESC, '$', 'D'})},
        {Bytes({ESC, '$'}), Bytes({ESC, '$'})},
        {Bytes({ESC}), Bytes({ESC})},
        {Bytes({0x82, 0xA0, 'x', ESC, '$', 'B', 0x24, 0x22}), Bytes({0x82, 0xA0, 'x', 0x82, 0xA0})},
    };
    for (const auto& c : cases) EXPECT_EQ(JisToSjis(c.in), c.out);
}

TEST(JisToSjis, ShiftJisWithoutEscapesIsUnchanged) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        if (b != 0x1B && b != 0x0E) all.push_back(static_cast<char>(b));
    EXPECT_EQ(JisToSjis(all), all);
}

TEST(EucToJis, RunsGetEscapes) {
    const int ESC = 0x1B;
    EXPECT_EQ(EucToJis(Bytes({0xA4, 0xA2})), Bytes({ESC, '$', 'B', 0x24, 0x22, ESC, '(', 'J'}));
    EXPECT_EQ(EucToJis(Bytes({'a', 0xA4, 0xA2, 'b'})), Bytes({'a', ESC, '$', 'B', 0x24, 0x22, ESC, '(', 'J', 'b'}));
    EXPECT_EQ(EucToJis(Bytes({'a', 0xA4})), "a");
    EXPECT_EQ(EucToJis(Bytes({'a', 0x80, 'b'})), "ab");
    EXPECT_EQ(EucToJis("plain ASCII"), "plain ASCII");
    EXPECT_EQ(EucToJis(Bytes({0x8E, 0xB1})), Bytes({ESC, '$', 'B', 0x0E, 0x31, ESC, '(', 'J'}));
    // The appending form keeps what the buffer held, with or without a pair after ASCII.
    std::string out = "kept";
    AppendEucToJis(Bytes({'a', 'b', 0xA4, 0xA2}), out);
    EXPECT_EQ(out, "kept" + Bytes({'a', 'b', ESC, '$', 'B', 0x24, 0x22, ESC, '(', 'J'}));
    AppendEucToJis("c", out);
    EXPECT_EQ(out, "kept" + Bytes({'a', 'b', ESC, '$', 'B', 0x24, 0x22, ESC, '(', 'J'}) + "c");
}

TEST(EucToJis, RoundTripsEveryJisX0208Code) {
    for (int j1 = 0x21; j1 <= 0x7E; ++j1)
        for (int j2 = 0x21; j2 <= 0x7E; ++j2) {
            const std::string euc = Bytes({j1 + 0x80, j2 + 0x80});
            const uint16_t sjis = JisCodeToSjis(static_cast<uint16_t>(j1 << 8 | j2));
            ASSERT_EQ(JisToSjis(EucToJis(euc)), Bytes({sjis >> 8, sjis & 0xFF})) << j1 << ' ' << j2;
        }
}
