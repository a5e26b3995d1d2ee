#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <cmath>
#include <algorithm>
#include <functional>
#include <random>
#include <vector>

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
    // A character the code page lacks, carried as two user-defined ones: one character.
    EXPECT_EQ(CharClasses("\xF0\x85\xF0\x69" "a"), "46651");  // U+1F389
    EXPECT_EQ(CharClasses("\xF5\x40\xF5\x40"), "4545");      // real user-defined characters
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
        // A carried character (an emoji) is never split between rows.
        {"carried characters stay whole", a + "\xF0\x85\xF0\x69" "\xF0\x85\xF0\x69", 50, false,
         {a, "\xF0\x85\xF0\x69", "\xF0\x85\xF0\x69"}},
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

TEST(PainterCanvas, AWidthBeyondTheMeasureIsNegativeNeverSmall) {
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(2000);
    toolkit::PainterCanvas canvas(nullptr, font);
    const int32_t one = canvas.TextWidth("W");
    ASSERT_GT(one, 500);
    const std::string huge(static_cast<std::size_t>(4294967296.0 / one) + 10, 'W');  // past 2^32 dots
    EXPECT_EQ(canvas.TextWidth(huge), -1);
    EXPECT_EQ(canvas.ExpandedTextWidth(huge), -1);
    EXPECT_GT(canvas.TextWidth(huge.substr(0, 1000)), 0);
}

// The wrapping as it was first written, measuring the whole remaining text for
// every row and the rows' ends one character at a time: slow, but plainly the
// rules. The fast wrapping must cut every text into the same rows.
namespace reference {

class Classes {
public:
    Classes(const std::string& all, std::size_t from) : all_(all), from_(from) {}
    char At(std::size_t p) const {
        const std::size_t i = from_ + p - 1;
        return i < all_.size() ? all_[i] : '\0';
    }
    std::size_t FirstCharLength() const { return At(1) == '4' ? 2 : 1; }

private:
    const std::string& all_;
    std::size_t from_;
};

void WrapMeasured(toolkit::Canvas& canvas, std::string_view text, int32_t w, int32_t avail, bool wordBreak,
                  toolkit::StringList& rows) {
    if (text.empty() || w <= avail) {
        rows.Add(std::string(text));
        return;
    }
    const int64_t pieces = (static_cast<int64_t>(w) + avail - 1) / avail;
    const std::size_t guess = static_cast<std::size_t>(static_cast<int64_t>(text.size()) / pieces);
    const std::string allClasses = CharClasses(text);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::string_view rest = text.substr(start);
        if (canvas.TextWidth(rest) <= avail) {
            rows.Add(std::string(rest));
            return;
        }
        const Classes cls(allClasses, start);
        const std::size_t n = rest.size();
        auto width = [&](std::size_t d) { return canvas.TextWidth(rest.substr(0, std::min(d, n))); };
        std::size_t d = std::min(guess, n);
        if (d >= 1 && cls.At(d) == '4') --d;
        while (d < n && width(d) < avail) {
            ++d;
            if (cls.At(d) == '4') ++d;
        }
        const std::size_t first = cls.FirstCharLength();
        while (d > first && width(d) > avail) {
            --d;
            if (cls.At(d) == '4') --d;
        }
        if (d < first) d = first;
        // With WordBreak a row that would end inside a word ends instead at the
        // last place before it, past the first two bytes, that follows a space
        // or a double-byte character.
        if (wordBreak && d < n && cls.At(d) != '2' && cls.At(d) != '5') {
            for (std::size_t p = d - 1; p >= 2; --p) {
                if (cls.At(p) == '2' || cls.At(p) == '5') {
                    d = p;
                    break;
                }
            }
        }
        const std::size_t take = std::min(d, n);
        rows.Add(std::string(rest.substr(0, take)));
        start += take;
    }
}

void WrapLine(toolkit::Canvas& canvas, std::string_view text, int32_t avail, bool wordBreak,
              toolkit::StringList& rows) {
    if (text.empty()) {
        rows.Add(std::string());
        return;
    }
    const int32_t w = canvas.TextWidth(text);
    if (w >= 0 && w <= avail) {
        rows.Add(std::string(text));
        return;
    }
    if (w >= 0) {
        WrapMeasured(canvas, text, w, avail, wordBreak, rows);
        return;
    }
    const std::string classes = CharClasses(text);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::string_view rest = text.substr(start);
        const Classes cls(classes, start);
        std::vector<std::size_t> ends;
        for (std::size_t p = 1; p <= rest.size(); ++p)
            if (cls.At(p) != '4' || p == rest.size()) ends.push_back(p);
        std::size_t end = ends.front();
        int32_t partWidth = -1;
        for (auto it = ends.rbegin(); it != ends.rend(); ++it) {
            end = *it;
            partWidth = canvas.TextWidth(rest.substr(0, end));
            if (partWidth >= 0) break;
        }
        const std::string_view part = rest.substr(0, end);
        const int countBefore = rows.Count();
        WrapMeasured(canvas, part, std::max(partWidth, 0), avail, wordBreak, rows);
        if (end >= rest.size()) return;
        if (rows.Count() - countBefore <= 1) {
            start += end;
            continue;
        }
        const std::size_t lastRowLength = rows.Get(rows.Count() - 1).size();
        rows.Delete(rows.Count() - 1);
        start += end - lastRowLength;
    }
}

}  // namespace reference

namespace {

// Widths as the page canvas makes them: per-character advances in 1/64 units
// (some of them zero), tabs to the next stop, the sum rounded, and above
// `overflow` a negative width, as when the measure overflows.
class AdvanceCanvas : public toolkit::Canvas {
public:
    // Coarse advances (0, 10 or 20) make rows that fit exactly common.
    AdvanceCanvas(std::mt19937& random, double tabStop, double overflow, bool coarse = false)
        : tabStop_(tabStop), overflow_(overflow) {
        std::uniform_int_distribution<int> units(0, 40 * 64);
        for (double& a : advance_)
            a = coarse ? 10.0 * (units(random) % 3) : units(random) % 7 == 0 ? 0 : units(random) / 64.0;
    }
    int32_t TextWidth(std::string_view s) override {
        measuredBytes += s.size();
        double x = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const auto b = static_cast<unsigned char>(s[i]);
            if (b == '\t' && tabStop_ > 0) {
                x = (std::floor(x / tabStop_) + 1) * tabStop_;
            } else if (((b >= 0x81 && b <= 0x9F) || b >= 0xE0) && i + 1 < s.size()) {
                x += 2 * advance_[static_cast<unsigned char>(s[++i])];  // double-byte: twice as wide
            } else {
                x += advance_[b];
            }
        }
        if (x > overflow_) return -1 - static_cast<int32_t>(std::fmod(x, 1000.0));
        return static_cast<int32_t>(std::lround(x));
    }
    std::size_t measuredBytes = 0;

private:
    double advance_[256];
    double tabStop_;
    double overflow_;
};

std::string RandomSjisText(std::mt19937& random, std::size_t length) {
    static const std::string singles = "aaaaaiiWWmm0.,;    \t\t\x01\x1F\xA1\xB1\xDF~";
    static const std::string leads = "\x81\x82\x88\x9F\xE0\xFC";
    std::uniform_int_distribution<std::size_t> pick(0, 99);
    std::string text;
    while (text.size() < length) {
        const std::size_t r = pick(random);
        if (r < 35) {
            text += leads[r % leads.size()];
            text += static_cast<char>(0x40 + pick(random));
        } else {
            text += singles[r % singles.size()];
        }
    }
    if (pick(random) < 10) text += leads[0];  // a lone lead byte at the end
    return text;
}

std::vector<std::string> RowsOf(void (*wrap)(toolkit::Canvas&, std::string_view, int32_t, bool, toolkit::StringList&),
                              toolkit::Canvas& canvas, const std::string& text, int32_t avail, bool wordBreak) {
    toolkit::StringList rows;
    wrap(canvas, text, avail, wordBreak, rows);
    return rows.Lines();
}

void FastWrap(toolkit::Canvas& canvas, std::string_view text, int32_t avail, bool wordBreak,
              toolkit::StringList& rows) {
    WrapLine(canvas, text, {0, 0, avail, 10}, wordBreak, rows);
}

}  // namespace

TEST(WrapLine, SameRowsAsMeasuringEveryRowInFull) {
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> length(0, 400), narrow(1, 60), wide(60, 3000), coin(0, 1);
    int negativeTexts = 0;
    for (int round = 0; round < 3000; ++round) {
        // Every fourth canvas overflows within the texts; some have no tab stops.
        const bool overflows = round % 4 == 0;
        const bool coarse = round % 3 == 0;
        AdvanceCanvas canvas(random, round % 5 == 0 ? 0 : 8 * 15.25, overflows ? 200 + round % 1500 : 1e18, coarse);
        const std::string text = RandomSjisText(random, static_cast<std::size_t>(length(random)));
        int32_t avail = coin(random) ? narrow(random) : wide(random);
        if (coarse) avail = std::max(10, avail / 10 * 10);
        const bool wordBreak = coin(random) != 0;
        if (canvas.TextWidth(text) < 0) ++negativeTexts;
        ASSERT_EQ(RowsOf(FastWrap, canvas, text, avail, wordBreak),
                  RowsOf(reference::WrapLine, canvas, text, avail, wordBreak))
            << "round " << round << ", avail " << avail << ", wordBreak " << wordBreak;
    }
    EXPECT_GT(negativeTexts, 300);
}

TEST(WrapLine, ARestOfExactlyTheWidthIsOneRowHoweverLong) {
    // Zero-width bytes after the last letters: what remains fits exactly,
    // though every long enough prefix of it fills the row too.
    ByteCanvas canvas;
    canvas.measure = [](std::string_view s) {
        return static_cast<int32_t>(10 * std::count(s.begin(), s.end(), 'a'));
    };
    const std::string text = std::string(100, 'a') + std::string(2000, 'z');
    Rows expected(19, "aaaaa");
    expected.push_back("aaaaa" + std::string(2000, 'z'));
    EXPECT_EQ(Wrap(canvas, text, 50, false), expected);
}

TEST(WrapLine, SameRowsOnThePageCanvas) {
    // The printer's canvas as it measures rows with and without tabs expanded.
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(37);
    toolkit::PainterCanvas painter(nullptr, font);
    toolkit::ExpandTabsCanvas expanded(painter);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> length(0, 600), avail(20, 2500), coin(0, 1);
    for (int round = 0; round < 400; ++round) {
        toolkit::Canvas& canvas = round % 2 ? static_cast<toolkit::Canvas&>(expanded) : painter;
        const std::string text = RandomSjisText(random, static_cast<std::size_t>(length(random)));
        const int32_t a = avail(random);
        const bool wordBreak = coin(random) != 0;
        ASSERT_EQ(RowsOf(FastWrap, canvas, text, a, wordBreak), RowsOf(reference::WrapLine, canvas, text, a, wordBreak))
            << "round " << round;
    }
}

TEST(WrapLine, MeasuresAboutEachByteOfALongLineAFewTimes) {
    // Measuring what remains for every row would read this line once per row.
    std::mt19937 random(3);
    for (const int32_t avail : {40, 700, 5000}) {
        AdvanceCanvas canvas(random, 8 * 15.25, 1e18);
        const std::string text = RandomSjisText(random, 300'000);
        toolkit::StringList rows;
        WrapLine(canvas, text, {0, 0, avail, 10}, true, rows);
        EXPECT_GT(rows.Count(), 100);
        EXPECT_LT(canvas.measuredBytes, 40 * text.size()) << "avail " << avail;
    }
}
