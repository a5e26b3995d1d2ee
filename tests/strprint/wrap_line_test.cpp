#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <cmath>
#include <functional>

#include "canvas.h"
#include "qt_text.h"
#include "errors.h"
#include "string_list.h"
#include "wrap_line.h"

namespace {

// Every byte is 10 units wide, unless the test measures otherwise.
class ByteCanvas : public toolkit::Canvas {
public:
    std::function<int32_t(std::string_view)> measure = [](std::string_view s) {
        return static_cast<int32_t>(s.size() * 10);
    };
    int calls = 0;
    int32_t TextWidth(std::string_view s) override {
        ++calls;
        return measure(s);
    }
};

std::vector<std::string> Wrap(ByteCanvas& canvas, const std::string& text, int32_t avail, bool wordBreak) {
    toolkit::StringList rows;
    rows.Add("kept");
    WrapLine(canvas, text, {100, 0, 100 + avail, 50}, wordBreak, rows);
    EXPECT_EQ(rows.Get(0), "kept");
    std::vector<std::string> out(rows.Lines().begin() + 1, rows.Lines().end());
    std::string joined;
    for (const auto& row : out) joined += row;
    EXPECT_EQ(joined, text) << "rows must hold every byte once, in order";
    return out;
}

using Rows = std::vector<std::string>;

}  // namespace

TEST(CharClasses, OneDigitPerByte) {
    EXPECT_EQ(CharClasses(""), "");
    EXPECT_EQ(CharClasses("ab c!"), "11211");
    EXPECT_EQ(CharClasses("\t\x01 ~"), "2221");
    EXPECT_EQ(CharClasses("\x82\xA0" "a"), "451");          // あa
    EXPECT_EQ(CharClasses("\x83\x5C\xE0\x40"), "4545");      // a trail byte of 0x5C is no blank or backslash
    EXPECT_EQ(CharClasses("\xA0\xDF\x80\xFD"), "1111");      // half-width kana and non-lead bytes
    EXPECT_EQ(CharClasses("a\x82"), "145");                  // a lone lead byte at the end
}

TEST(WrapLine, RowsOfMeasuredText) {
    const std::string a = "\x82\xA0", i = "\x82\xA2", u = "\x82\xA4", e = "\x82\xA6", o = "\x82\xA8";  // あいうえお
    struct Case {
        const char* what;
        std::string text;
        int32_t avail;
        bool wordBreak;
        Rows rows;
    } cases[] = {
        {"empty text", "", 50, true, {""}},
        {"exactly the width", "abcde", 50, true, {"abcde"}},
        {"words, break after the blank", "aaa bbb ccc", 90, true, {"aaa bbb ", "ccc"}},
        {"words, no word break", "aaa bbb ccc", 90, false, {"aaa bbb c", "cc"}},
        {"blanks stay with the row", "ab  cd", 30, true, {"ab ", " cd"}},
        {"a word longer than a row", "abcdefghij", 40, true, {"abcd", "efgh", "ij"}},
        {"double-byte only", a + i + u + e + o, 45, true, {a + i, u + e, o}},
        {"double-byte only, no word break", a + i + u + e + o, 45, false, {a + i, u + e, o}},
        {"letters after a double-byte character", a + i + "abc def", 60, true, {a + i, "abc ", "def"}},
        {"same without word break", a + i + "abc def", 60, false, {a + i + "ab", "c def"}},
        {"the only blank is the first byte", " abcdefgh", 50, true, {" abcd", "efgh"}},
        {"a character wider than the row", a + i + u, 15, true, {a, i, u}},
        {"a lone lead byte at the end", "abc\x82", 35, true, {"abc", "\x82"}},
        {"a lone lead byte after a row", "ab\x82", 20, true, {"ab", "\x82"}},
    };
    for (const auto& c : cases) {
        ByteCanvas canvas;
        EXPECT_EQ(Wrap(canvas, c.text, c.avail, c.wordBreak), c.rows) << c.what;
    }
}

TEST(WrapLine, NegativeWidthIsWorkedThroughInParts) {
    // Texts longer than 12 bytes overflow the measure.
    ByteCanvas canvas;
    canvas.measure = [](std::string_view s) { return s.size() > 12 ? -1 : static_cast<int32_t>(s.size() * 10); };
    EXPECT_EQ(Wrap(canvas, "abcde fghij klmno pqrst uvwxy", 60, true),
              (Rows{"abcde ", "fghij ", "klmno ", "pqrst ", "uvwxy"}));
    // Double-byte characters: parts end on character boundaries.
    const std::string kana = "\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8\x82\xA9\x82\xAB\x82\xAD";  // 8 characters
    EXPECT_EQ(Wrap(canvas, kana, 50, true),
              (Rows{kana.substr(0, 4), kana.substr(4, 4), kana.substr(8, 4), kana.substr(12, 4)}));
}

TEST(WrapLine, NegativeWidthWithPartsOfOneRowEnds) {
    // Each measurable part fits one row; rewrapping that row would start over.
    ByteCanvas canvas;
    canvas.measure = [](std::string_view s) { return s.size() > 5 ? -1 : static_cast<int32_t>(s.size() * 10); };
    EXPECT_EQ(Wrap(canvas, "abcdefghijkl", 60, true), (Rows{"abcde", "fghij", "kl"}));
}

TEST(WrapLine, NoRoomIsAnErrorNotAHang) {
    ByteCanvas canvas;
    toolkit::StringList rows;
    EXPECT_THROW(WrapLine(canvas, "abc", {0, 0, 0, 10}, true, rows), toolkit::Error);
    EXPECT_THROW(WrapLine(canvas, "abc", {10, 0, 5, 10}, true, rows), toolkit::Error);
    WrapLine(canvas, "", {0, 0, 0, 10}, true, rows);
    EXPECT_EQ(rows.Count(), 1);
}

TEST(WrapLine, FirstGuessKeepsMeasuringLow) {
    // 60 words of 7 letters: rows of 8 words. Growing from the average row
    // length takes a handful of measurements per row, not one per byte.
    std::string text;
    for (int i = 0; i < 60; ++i) text += "abcdefg ";
    ByteCanvas canvas;
    const Rows rows = Wrap(canvas, text, 640, true);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_LE(canvas.calls, 8 * static_cast<int>(rows.size()));
}

TEST(PainterCanvas, WidthsAgreeWithQtButTabsStayUnexpanded) {
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(83);
    font.setKerning(false);
    toolkit::PainterCanvas canvas(nullptr, font);
    const QFontMetrics qt(font);
    for (const char* text : {"abcd", "Hello, world 123", "\x93\xFA\x96\x7B\x8C\xEA abc", ""})
        EXPECT_EQ(canvas.TextWidth(text), qt.horizontalAdvance(toolkit::SjisToQString(text))) << text;
    const double tab = QFontMetricsF(font).horizontalAdvance(QChar(u'\t'));
    EXPECT_EQ(canvas.TextWidth("\t\t\t\t"), std::lround(4 * tab));
    EXPECT_LT(canvas.TextWidth("ab\tcd"), qt.horizontalAdvance("ab\tcd"));  // Qt expands it to a tab stop
    EXPECT_EQ(canvas.TextWidth("\x82\xA0"), canvas.TextWidth("ab"));     // fixed pitch: one double-byte, two half-width
}
