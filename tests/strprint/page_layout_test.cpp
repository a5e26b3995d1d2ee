/*
 * Checks how lines of text are laid out into recorded pages, and how those pages are then sent to
 * a printer. Most tests build a Job, change its settings, take the geometry that follows from
 * them, and create the pages or print. ReplayPage turns a recorded page back into positioned text
 * items, which are then looked up by exact text or grouped into rows. Expected positions come from
 * the geometry instead of fixed numbers, so the settings have to be complete before the geometry
 * is taken. The printing tests read the counters and sheets of a fake printer, and no real device
 * is needed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <map>

#include "print_job.h"
#include "print_test_support.h"
#include "progress_dialog.h"
#include "progress_dialog_probe.h"
#include "sjis_unicode.h"
#include "strings_printer.h"

namespace {

// A strings printer on a 600-dpi printer whose printable area is 4800 x 1000
// dots, with the main window's font (83 dots at this scale).
struct Job {
    FakePrinter printer;
    TStringsPrinter p;
    // Filled by Create. Tests that lay out a second time into the same job clear it first.
    TMetaFileList pages;

    Job() {
        // A low page, about 42 mm at 600 dpi, so that a few rows are enough to fill a column or a
        // page.
        printer.pageHeight = 1000;
        // Off by default in these tests; the cancel test turns it on again.
        p.ShowProgressDialog = false;
        p.Font().Name = toolkit::SjisFromUtf8("ＭＳ ゴシック");
        p.Font().Height = -13;
        p.Font().Pitch = toolkit::FontPitch::fpFixed;
    }
    // Uses the same settings and printer metrics as Create, so the two agree as long as no setting
    // changes in between. Tests that draw line numbers pass the real line count, as the width of
    // the number cell is part of the result; some of the others just pass 1.
    TPageGeometry Geometry(int lines) { return ComputePageGeometry(p, MetricsOf(printer), lines); }
    // Returns what CreatePages returns, which is false when the user cancels.
    bool Create(const std::vector<std::string>& lines) {
        toolkit::StringList list;
        for (const auto& line : lines) list.Add(line);
        return p.CreatePages(list, MetricsOf(printer), pages, "caption");
    }
    bool Print(const std::vector<std::string>& lines) {
        toolkit::StringList list;
        for (const auto& line : lines) list.Add(line);
        return p.Print(list, printer);
    }
    // Replayed items carry the y of their baseline. Taking the ascent off gives the top of the
    // row, for example 270 - 70 = 200, so it must be measured with the very font and size the page
    // is drawn in.
    double Ascent(const TPageGeometry& g) const {
        return QFontMetricsF(toolkit::ToQFont(g.pageFont, -g.pageFont.Height)).ascent();
    }
};

// Texts drawn in the body with their left edge in [left, right), by row top.
std::map<int, std::string> TextsFrom(const std::vector<TextItemLog>& items, double ascent, double left,
                                     double right, const TPageGeometry& g) {
    std::map<int, std::string> rows;
    for (const auto& item : items) {
        // Rounded to whole dots, because the ascent is fractional while the row tops in the
        // geometry are integers.
        const int top = static_cast<int>(std::lround(item.y - ascent));
        // Half a dot of slack on the left absorbs rounding. Items that share a row are joined in
        // drawing order, so a line number and its text become one string when the range spans
        // both. A range of left to left + 1 picks just what starts at the edge of a column.
        if (item.x >= left - 0.5 && item.x < right && top >= g.body.top && top < g.body.bottom) rows[top] += item.text;
    }
    return rows;
}

// Both ends are included: 1 to 3 gives line1, line2 and line3.
std::vector<std::string> Numbered(int from, int to) {
    std::vector<std::string> lines;
    for (int i = from; i <= to; ++i) lines.push_back("line" + std::to_string(i));
    return lines;
}

// The item whose text is exactly text; fails the test when there is none.
TextItemLog Find(const std::vector<TextItemLog>& items, const std::string& text) {
    for (const auto& item : items)
        if (item.text == text) return item;
    std::string all;
    for (const auto& item : items) all += "[" + item.text + "]";
    // ADD_FAILURE marks the test as failed but does not stop it, so the caller goes on with the
    // empty item returned below. Calls that ignore the result use Find purely as a check that the
    // text is there.
    ADD_FAILURE() << "no item " << text << " among " << all;
    return {};
}

}  // namespace

TEST(CreatePages, HeaderRowsFooter) {
    Job job;
    job.p.SetFileName("C:\\mail");
    // %f gives the file name as it was set, path included; %F, used in the next test, gives just
    // its last part.
    job.p.SetHeader("%f");
    job.p.SetHeaderAlign(haLeft);
    job.p.SetFooter("( %p )");
    job.p.SetFooterAlign(haCenter);
    const TPageGeometry g = job.Geometry(2);
    ASSERT_TRUE(job.Create({"first", "second"}));
    ASSERT_EQ(job.pages.Count(), 1);
    EXPECT_EQ(job.pages.GetMetafile(0).Width(), 4800);
    EXPECT_EQ(job.pages.GetMetafile(0).Height(), 1000);
    const auto items = ReplayPage(job.pages.GetMetafile(0));
    const double ascent = job.Ascent(g);

    const TextItemLog header = Find(items, "C:\\mail");
    EXPECT_DOUBLE_EQ(header.x, g.headerBand.left);
    EXPECT_NEAR(header.y - ascent, g.headerBand.top, 0.5);
    const TextItemLog footer = Find(items, "( 1 )");
    // The middle of the drawn text is compared with the middle of the band. One dot of tolerance
    // allows for rounding when the text is centred.
    EXPECT_NEAR((footer.x + footer.Right()) / 2, (g.footerBand.left + g.footerBand.right) / 2.0, 1.0);
    EXPECT_NEAR(footer.y - ascent, g.footerBand.top, 0.5);

    const auto rows = TextsFrom(items, ascent, g.textCell.left, g.textCell.left + 1, g);
    EXPECT_EQ(rows, (std::map<int, std::string>{{g.body.top, "first"}, {g.body.top + g.rowPitch, "second"}}));

    job.p.SetHeaderAlign(haRight);
    job.pages.Clear();
    ASSERT_TRUE(job.Create({}));  // an empty job still gives one page, header and footer
    ASSERT_EQ(job.pages.Count(), 1);
    const auto emptyItems = ReplayPage(job.pages.GetMetafile(0));
    // One item for the header and one for the footer, so no empty row was drawn.
    EXPECT_EQ(emptyItems.size(), 2u);
    EXPECT_NEAR(Find(emptyItems, "C:\\mail").Right(), g.headerBand.right, 0.5);
}

TEST(CreatePages, RecordedCommands) {
    // Every drawing command of a page: rectangle, flags and text, in order.
    Job job;
    job.p.SetLineNumber(true);
    job.p.SetColumnCount(2);
    job.p.SetHeader("%F");
    job.p.SetFileName("C:\\mail\\box");
    job.p.SetHeaderAlign(haRight);
    job.p.SetFooter("- %p -");
    job.p.SetFooterAlign(haLeft);
    const TPageGeometry g = job.Geometry(12);
    // Whole rows that fit between the top of the body and the footer; the division drops a partial
    // row.
    const int perColumn = (g.footerBand.top - g.body.top) / g.rowPitch;
    // Twelve rows must not fit one column, or the second column would go unchecked. The page count
    // below makes sure that they do fit two.
    ASSERT_LT(perColumn, 12);
    ASSERT_TRUE(job.Create(Numbered(1, 12)));
    ASSERT_EQ(job.pages.Count(), 1);
    using toolkit::Rect;
    // Left alignment has no flag of its own, as DT_LEFT is 0, so the left-aligned footer is
    // expected with these flags alone.
    const unsigned band = toolkit::DT_SINGLELINE | toolkit::DT_NOPREFIX;
    const unsigned number = toolkit::DT_RIGHT | band;
    const unsigned row = toolkit::DT_SINGLELINE | toolkit::DT_EXPANDTABS | toolkit::DT_EXTERNALLEADING | toolkit::DT_NOPREFIX;
    struct Expected {
        Rect rect;
        unsigned flags;
        std::string text;
    };
    // The order matters: the header comes first, then number and text for each row, and the footer
    // last.
    std::vector<Expected> expected{{g.headerBand, band | toolkit::DT_RIGHT, "box"}};
    for (int i = 0; i < 12; ++i) {
        // If perColumn were 8, i = 9 would give column 1 and row 9 % 8 = 1: one stride to the
        // right and one row pitch below the top of the body.
        const int column = i / perColumn;
        const int32_t shift = column * g.columnStride;
        const int32_t top = g.body.top + (i % perColumn) * g.rowPitch;
        // The rectangle of a row reaches down to the bottom of the body, not just to the next row;
        // single-line text stays at its top.
        expected.push_back({{g.numberCell.left + shift, top, g.numberCell.right + shift, g.body.bottom}, number,
                            std::to_string(i + 1) + ":"});
        expected.push_back({{g.textCell.left + shift, top, g.textCell.right + shift, g.body.bottom}, row,
                            "line" + std::to_string(i + 1)});
    }
    expected.push_back({g.footerBand, band, "- 1 -"});
    const auto& texts = job.pages.GetMetafile(0).Texts();
    ASSERT_EQ(texts.size(), expected.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].rect, expected[i].rect) << i;
        EXPECT_EQ(texts[i].flags, expected[i].flags) << i;
        EXPECT_EQ(toolkit::QStringToSjis(texts[i].text), expected[i].text) << i;
    }
    // For 12 lines the longest number is "12:", three characters, and the cell is four average
    // characters wide.
    EXPECT_EQ(g.numberCell.Width(), 4 * g.aveCharWidth);
}

TEST(CreatePages, ColumnsThenPages) {
    Job job;
    job.p.SetColumnCount(2);
    job.p.SetColumnSpace(4);
    job.p.SetHeader("P%p");
    job.p.SetHeaderAlign(haLeft);
    job.p.SetFooter("( %p )");
    job.p.SetFooterAlign(haCenter);
    const TPageGeometry g = job.Geometry(1);
    const int perColumn = (g.footerBand.top - g.body.top) / g.rowPitch;
    ASSERT_GE(perColumn, 3);
    // Fills both columns of the first page and leaves two rows for the second.
    const auto lines = Numbered(1, 2 * perColumn + 2);
    ASSERT_TRUE(job.Create(lines));
    ASSERT_EQ(job.pages.Count(), 2);
    const double ascent = job.Ascent(g);

    const auto page1 = ReplayPage(job.pages.GetMetafile(0));
    const auto column1 = TextsFrom(page1, ascent, g.textCell.left, g.textCell.left + 1, g);
    // The second column has the same text cell, moved right by one column stride.
    const auto column2 = TextsFrom(page1, ascent, g.textCell.left + g.columnStride, g.textCell.left + g.columnStride + 1, g);
    ASSERT_EQ(static_cast<int>(column1.size()), perColumn);
    ASSERT_EQ(static_cast<int>(column2.size()), perColumn);
    EXPECT_EQ(column1.begin()->first, g.body.top);
    EXPECT_EQ(column1.begin()->second, "line1");
    EXPECT_EQ(column1.rbegin()->second, "line" + std::to_string(perColumn));
    EXPECT_EQ(column1.rbegin()->first, g.body.top + (perColumn - 1) * g.rowPitch);
    EXPECT_EQ(column2.begin()->first, g.body.top);
    EXPECT_EQ(column2.begin()->second, "line" + std::to_string(perColumn + 1));
    Find(page1, "P1");
    Find(page1, "( 1 )");

    // The row that no longer fits the last column opens the next page.
    const auto page2 = ReplayPage(job.pages.GetMetafile(1));
    const auto rows2 = TextsFrom(page2, ascent, g.textCell.left, g.textCell.left + 1, g);
    // The index starts at 0, so with 5 rows per column lines[10] is "line11", the first row after
    // two full columns.
    EXPECT_EQ(rows2, (std::map<int, std::string>{{g.body.top, lines[2 * perColumn]},
                                                 {g.body.top + g.rowPitch, lines[2 * perColumn + 1]}}));
    Find(page2, "P2");
    Find(page2, "( 2 )");
}

TEST(CreatePages, LineNumbersOnEveryRowOfAWrappedLine) {
    Job job;
    job.p.SetLineNumber(true);
    const TPageGeometry g = job.Geometry(2);
    // The font is fixed-pitch, so the average width tells how many letters fit one row.
    const int perRow = g.textCell.Width() / g.aveCharWidth;
    // Two and a half rows of text, which wrap into three: with 40 letters to a row, 100 letters
    // give 40, 40 and 20.
    const std::string longLine(static_cast<std::size_t>(perRow * 2 + perRow / 2), 'x');
    ASSERT_TRUE(job.Create({longLine, "short"}));
    const auto items = ReplayPage(job.pages.GetMetafile(0));
    const double ascent = job.Ascent(g);
    // The range stops half a dot short of the text cell, so that text drawn at its edge is not
    // taken for a number.
    const auto numbers = TextsFrom(items, ascent, g.numberCell.left, g.textCell.left - 0.5, g);
    const auto texts = TextsFrom(items, ascent, g.textCell.left, g.textCell.right, g);
    // Three rows for the long line and one for the short line.
    ASSERT_EQ(numbers.size(), 4u);
    int row = 0;
    for (const auto& [top, text] : numbers) {
        EXPECT_EQ(top, g.body.top + row * g.rowPitch);
        // Rows 0 to 2 belong to the wrapped line and repeat its number; the row after them moves
        // on to 2.
        EXPECT_EQ(text, row < 3 ? "1:" : "2:");
        ++row;
    }
    for (const auto& item : items)
        if (item.text == "1:" || item.text == "2:") {
            EXPECT_NEAR(item.Right(), g.numberCell.right, 0.5);
        }
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts.rbegin()->second, "short");
}

TEST(CreatePages, LineRangeAndNumbering) {
    Job job;
    job.p.SetLineNumber(true);
    job.p.SetLineRangeOption(roLimited);
    job.p.SetStartLine(3);
    job.p.SetLastLine(5);
    const TPageGeometry g = job.Geometry(7);
    ASSERT_TRUE(job.Create(Numbered(1, 7)));
    const auto items = ReplayPage(job.pages.GetMetafile(0));
    const double ascent = job.Ascent(g);
    std::vector<std::string> drawn;
    for (const auto& [top, text] : TextsFrom(items, ascent, g.numberCell.left, g.textCell.right, g)) drawn.push_back(text);
    EXPECT_EQ(drawn, (std::vector<std::string>{"1:line3", "2:line4", "3:line5"}));

    // A limited range ending at line 0 prints nothing.
    Job none;
    none.p.SetLineRangeOption(roLimited);
    // Printing nothing is no failure: the call succeeds and still makes a page, which stays blank
    // because no header or footer is set here.
    ASSERT_TRUE(none.Create(Numbered(1, 3)));
    EXPECT_TRUE(ReplayPage(none.pages.GetMetafile(0)).empty());
}

TEST(CreatePages, RowPitchLargerThanTheBody) {
    Job job;
    job.p.SetMarginLine(50);  // 1181 dots below each row, on a body of 1000
    job.p.SetFooter("( %p )");
    job.p.SetFooterAlign(haCenter);
    const TPageGeometry g = job.Geometry(2);
    // The case depends on a row that is too tall even for an empty page.
    ASSERT_GT(g.rowPitch, g.body.Height());
    ASSERT_TRUE(job.Create({"one", "two"}));
    // Two rows take three pages. The first row does not fit page 1, which keeps just its footer.
    // After a page break the row is drawn at the top of the body although it is too tall, so every
    // further page takes one row and the layout comes to an end.
    ASSERT_EQ(job.pages.Count(), 3);
    const double ascent = job.Ascent(g);
    EXPECT_TRUE(TextsFrom(ReplayPage(job.pages.GetMetafile(0)), ascent, g.textCell.left, g.textCell.left + 1, g).empty());
    Find(ReplayPage(job.pages.GetMetafile(0)), "( 1 )");
    EXPECT_EQ(TextsFrom(ReplayPage(job.pages.GetMetafile(1)), ascent, g.textCell.left, g.textCell.left + 1, g),
              (std::map<int, std::string>{{g.body.top, "one"}}));
    EXPECT_EQ(TextsFrom(ReplayPage(job.pages.GetMetafile(2)), ascent, g.textCell.left, g.textCell.left + 1, g),
              (std::map<int, std::string>{{g.body.top, "two"}}));
}

TEST(CreatePages, ItalicWrapsOneCharacterNarrower) {
    for (bool italic : {false, true}) {
        Job job;
        // Set before the geometry is taken, so the page font that measures the line below is
        // italic too.
        if (italic) job.p.Font().Style = toolkit::fsItalic;
        const TPageGeometry g = job.Geometry(1);
        // As many letters as the full cell holds.
        toolkit::PainterCanvas canvas(nullptr, toolkit::ToQFont(g.pageFont, -g.pageFont.Height));
        std::string line;
        while (canvas.TextWidth(line + "a") <= g.textCell.Width()) line += "a";
        // The line ends less than one average character short of the cell. It therefore fits the
        // full width, but not a width that is one character narrower.
        ASSERT_GT(canvas.TextWidth(line), g.textCell.Width() - g.aveCharWidth);
        ASSERT_TRUE(job.Create({line}));
        const auto rows = TextsFrom(ReplayPage(job.pages.GetMetafile(0)), job.Ascent(g), g.textCell.left,
                                    g.textCell.left + 1, g);
        // The upright line stays on one row; the italic one, with as many letters as its cell
        // holds, breaks into two.
        EXPECT_EQ(rows.size(), italic ? 2u : 1u) << italic;
    }
}

TEST(CreatePages, TextAfterATabStartsAtAStopPastTheField) {
    // The page font is fixed-pitch: eight half-width characters, as printed,
    // are one tab stop, and a tab goes to the first stop past its field.
    Job job;
    const TPageGeometry g = job.Geometry(1);
    const std::string hyou = toolkit::SjisFromUtf8("表計算表");  // four double-byte characters, eight columns
    // stops is the tab stop at which the last text begins. Seven characters leave room before stop
    // 1, so the text goes there. Eight end exactly on stop 1, so the tab moves on to stop 2, and a
    // second tab to stop 3. Four double-byte characters fill eight columns and behave like eight
    // digits.
    struct Case {
        std::string line;
        std::string field;  // before the last tab; empty for none
        std::string after;
        int stops;
    } cases[] = {
        {"1234567\tseven", "1234567", "seven", 1},
        {"12345678\t8 chars", "12345678", "8 chars", 2},
        {"123456789\tnine", "123456789", "nine", 2},
        {"\tfirst", "", "first", 1},
        {"12345678\t\ttwo", "12345678", "two", 3},
        {hyou + "\tkanji", hyou, "kanji", 2},
    };
    // The plain line goes first because Find returns the first match, and some of the cases
    // contain the same eight digits as a field.
    std::vector<std::string> lines{"12345678"};
    for (const auto& c : cases) lines.push_back(c.line);
    ASSERT_TRUE(job.Create(lines));
    const auto items = ReplayPage(job.pages.GetMetafile(0));
    // The printed width of eight characters serves as the length of a tab stop, so the check does
    // not depend on the font's metrics.
    const double stop = Find(items, "12345678").width;
    ASSERT_GT(stop, 0);
    for (const auto& c : cases) {
        const TextItemLog after = Find(items, c.after);
        EXPECT_NEAR(after.x - g.textCell.left, c.stops * stop, 0.01) << c.line;
        if (!c.field.empty()) {
            // The right edge of whatever stands before the text on the same baseline. A field may
            // be replayed as several items, so the largest edge counts.
            double fieldEnd = 0;
            for (const auto& item : items)
                if (item.y == after.y && item.x < after.x) fieldEnd = std::max(fieldEnd, item.Right());
            // The text has to clear the field by more than half a dot; touching it would mean that
            // the tab had no width.
            EXPECT_GT(after.x, fieldEnd + 0.5) << c.line;
        }
    }

    // The same stops on a 600-dpi printer sheet.
    job.printer.sheets.Items().clear();
    // Print lays the line out again and sends it to the fake printer, so this checks the positions
    // on the sheet rather than those in the recorded page.
    ASSERT_TRUE(job.Print({"12345678\t8 chars"}));
    const TextItemLog printed = Find(job.printer.sheets.Items(), "8 chars");
    EXPECT_NEAR(printed.x - g.textCell.left, 2 * stop, 0.01);
}

TEST(CreatePages, TabLinesWrapAsTheyAreDrawn) {
    // Lines that fit the cell while their tabs count as glyphs but not once
    // the tabs are expanded: they wrap into rows that the cell holds whole.
    Job job;
    const TPageGeometry g = job.Geometry(3);
    std::string table;
    // Every third field is a double-byte character, so the wrapping has to deal with mixed widths.
    for (int i = 0; i < 18; ++i) table += (i % 3 == 2 ? toolkit::SjisFromUtf8("表") : "f" + std::to_string(i)) + "\t";
    table += "end";
    // Expanded, the z stands 40 stops in, which is 320 half-width characters from the left edge.
    const std::string tabs = std::string(40, '\t') + "z";
    toolkit::PainterCanvas canvas(nullptr, toolkit::ToQFont(g.pageFont, -g.pageFont.Height));
    // If this failed, the line would wrap even with its tabs counted as glyphs, and the test would
    // not show that they are expanded.
    ASSERT_LE(canvas.TextWidth(table), g.textCell.Width());
    ASSERT_LE(canvas.TextWidth(tabs), g.textCell.Width());
    ASSERT_TRUE(job.Create({table, tabs, "last"}));
    ASSERT_EQ(job.pages.Count(), 1);

    // The rows rebuild the lines, each wider one on more than one row.
    const auto& texts = job.pages.GetMetafile(0).Texts();
    // At least two rows for each of the two wide lines and one for the last line.
    EXPECT_GE(texts.size(), 5u);
    std::string recorded;
    for (const auto& t : texts) recorded += toolkit::QStringToSjis(t.text);
    // Joined again, the rows equal the input byte for byte, tabs included, so no break drops or
    // repeats a character.
    EXPECT_EQ(recorded, table + tabs + "last");

    // Played, every character lies inside the cell.
    std::string drawn, expected;
    for (const auto& item : ReplayPage(job.pages.GetMetafile(0))) {
        drawn += item.text;
        EXPECT_GE(item.x, g.textCell.left - 0.01) << item.text;
        EXPECT_LE(item.Right(), g.textCell.right + 0.01) << item.text;
    }
    // Replayed items hold no tabs, so they are left out of the expected text. Going byte by byte
    // is fine here, as the second byte of a Shift_JIS character is never a tab.
    for (char c : table + tabs + "last")
        if (c != '\t') expected += c;
    EXPECT_EQ(drawn, expected);
}

TEST(CreatePages, CancelFromTheProgressDialog) {
    Job job;
    job.p.ShowProgressDialog = true;
    // Print and layout block the test, and the dialog is made inside the call. The click is
    // therefore queued first and runs when events are processed during the layout, and it has to
    // look for the dialog among the top-level widgets.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<PrintProgressDialog*>(w))
                PrintProgressDialogProbe::CancelButton(*dialog)->click();
    });
    EXPECT_FALSE(job.Create(Numbered(1, 50)));
    EXPECT_EQ(job.pages.Count(), 1);  // the page begun stays; the caller drops it
    // The cancel takes effect before the first line is counted.
    EXPECT_EQ(job.p.CurrentLineNumber, 0);

    // A single-shot timer fires once, so the second run needs its own.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<PrintProgressDialog*>(w))
                PrintProgressDialogProbe::CancelButton(*dialog)->click();
    });
    EXPECT_FALSE(job.Print(Numbered(1, 50)));
    // The cancel comes while the pages are being laid out, before any document is begun on the
    // printer.
    EXPECT_EQ(job.printer.begun, 0);
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(dynamic_cast<PrintProgressDialog*>(w), nullptr);
}

TEST(PrintProgressDialog, BarAndCaption) {
    const std::string caption = toolkit::SjisFromUtf8("印刷中");
    auto dialog = ShowProgress(caption);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), "TStringsPrinter");
    EXPECT_EQ(dialog->size(), QSize(373, 91));
    EXPECT_EQ(PrintProgressDialogProbe::ProgressBar(*dialog)->value(), 0);
    EXPECT_EQ(PrintProgressDialogProbe::CancelButton(*dialog)->text(), "Cancel");
    // Each entry is total, index and expected percentage. 2 of 3 is 66.7 and shows 67, 1 of 199 is
    // 0.503 and shows 1, but the exact half of 1 in 8, 12.5, shows 12. A total of 0 gives 100
    // instead of a division by zero.
    for (auto [total, index, percent] : {std::tuple{0, 0, 100}, {9, 3, 33}, {3, 2, 67}, {8, 1, 12}, {199, 1, 1}}) {
        dialog->UpdateProgress("next", total, index);
        EXPECT_EQ(PrintProgressDialogProbe::ProgressBar(*dialog)->value(), percent) << total << " " << index;
    }
    EXPECT_FALSE(dialog->Canceled());
    dialog->close();  // closing is no cancel
    EXPECT_FALSE(dialog->Canceled());
}

TEST(Print, PageRangeNumbersAndSheets) {
    Job job;
    job.p.SetFooter("( %p )");
    job.p.SetFooterAlign(haCenter);
    const TPageGeometry g = job.Geometry(1);
    const int perPage = (g.footerBand.top - g.body.top) / g.rowPitch;
    // Six full pages, so the range has pages to leave out on both sides.
    const auto lines = Numbered(1, perPage * 6);

    job.p.SetRangeOption(roLimited);
    job.p.SetStartPage(3);
    job.p.SetLastPage(4);
    ASSERT_TRUE(job.Print(lines));
    EXPECT_EQ(job.printer.begun, 1);
    // Beginning the document opens the first sheet, so two sheets need one NewPage.
    EXPECT_EQ(job.printer.newPages, 1);
    EXPECT_EQ(job.printer.ended, 1);
    std::vector<std::pair<int, std::string>> footers;
    // Rows begin with "line", so the prefix "( " picks out the footers.
    for (const auto& item : job.printer.sheets.Items())
        if (item.text.rfind("( ", 0) == 0) footers.push_back({item.sheet, item.text});
    // Page numbers count from the start of the range: page 3 prints 3 - 3 + 1 = 1. By the same sum
    // page 1 carries 1 - 3 + 1 = -1, as checked below.
    EXPECT_EQ(footers, (std::vector<std::pair<int, std::string>>{{0, "( 1 )"}, {1, "( 2 )"}}));

    // The pages carry -1 and 0 before the range; each lands 1:1 on its sheet.
    job.pages.Clear();
    toolkit::StringList list;
    for (const auto& line : lines) list.Add(line);
    ASSERT_TRUE(job.p.CreatePages(list, MetricsOf(job.printer), job.pages, "x"));
    // The range does not shorten the layout: all six pages are made, and the choice falls when
    // they are sent.
    ASSERT_EQ(job.pages.Count(), 6);
    Find(ReplayPage(job.pages.GetMetafile(0)), "( -1 )");
    Find(ReplayPage(job.pages.GetMetafile(1)), "( 0 )");
    const auto page3 = ReplayPage(job.pages.GetMetafile(2));
    // The first sheet must match page 3, at index 2, item for item in the same order.
    std::vector<TextItemLog> sheet0;
    for (const auto& item : job.printer.sheets.Items())
        if (item.sheet == 0) sheet0.push_back(item);
    ASSERT_EQ(sheet0.size(), page3.size());
    for (std::size_t i = 0; i < page3.size(); ++i) {
        EXPECT_EQ(sheet0[i].text, page3[i].text);
        EXPECT_NEAR(sheet0[i].x, page3[i].x, 0.01);
        EXPECT_NEAR(sheet0[i].y, page3[i].y, 0.01);
    }
}

TEST(Print, OddOrEvenPagesWithoutBlankSheets) {
    // Pages keep their number from the whole job, so the odd ones print 1 and 3, not 1 and 2.
    for (auto [option, expected] : {std::pair{poOdd, std::vector<std::string>{"( 1 )", "( 3 )"}},
                                    {poEven, std::vector<std::string>{"( 2 )", "( 4 )"}},
                                    {poBoth, std::vector<std::string>{"( 1 )", "( 2 )", "( 3 )", "( 4 )"}}}) {
        Job job;
        job.p.SetFooter("( %p )");
        job.p.SetFooterAlign(haCenter);
        job.p.SetPageOption(option);
        const TPageGeometry g = job.Geometry(1);
        const int perPage = (g.footerBand.top - g.body.top) / g.rowPitch;
        ASSERT_TRUE(job.Print(Numbered(1, perPage * 4)));
        std::vector<std::string> footers;
        // Starts at -1 so that the first footer has to be on sheet 0. Each later one must be
        // exactly one sheet on; a skipped page that left a blank sheet would show as a gap.
        int lastSheet = -1;
        for (const auto& item : job.printer.sheets.Items())
            if (item.text.rfind("( ", 0) == 0) {
                footers.push_back(item.text);
                EXPECT_EQ(item.sheet, lastSheet + 1);
                lastSheet = item.sheet;
            }
        EXPECT_EQ(footers, expected) << option;
        EXPECT_EQ(job.printer.newPages, static_cast<int>(expected.size()) - 1);
    }
}

TEST(Print, NothingInRangeStartsNoJob) {
    Job job;
    job.p.SetRangeOption(roLimited);
    // The job has a single page, so a range that starts at page 5 selects nothing. Print still
    // returns true, as nothing went wrong.
    job.p.SetStartPage(5);
    EXPECT_TRUE(job.Print({"a"}));
    EXPECT_EQ(job.printer.begun, 0);
}

TEST(Print, SendingReportsEachSheetAndACancelDropsTheJob) {
    Job job;
    const TPageGeometry g = job.Geometry(1);
    const int perPage = (g.footerBand.top - g.body.top) / g.rowPitch;
    toolkit::StringList list;
    for (const auto& line : Numbered(1, perPage * 3)) list.Add(line);
    ASSERT_TRUE(job.p.CreatePages(list, MetricsOf(job.printer), job.pages, "x"));
    ASSERT_EQ(job.pages.Count(), 3);
    // The result holds page indexes from 0. With no range and no odd or even choice set, it lists
    // every page.
    const std::vector<int> all = PagesToSend(job.p, job.pages.Count());
    ASSERT_EQ(all, (std::vector<int>{0, 1, 2}));

    struct Case {
        // The number of finished sheets at which the callback asks to stop. Reports start at 0, so
        // -1 matches none of them.
        int cancelAt;  // -1: never
        bool printed;
        int sheetsDrawn;
        std::vector<std::pair<int, int>> reports;  // (done, total) as reported
    } cases[] = {
        {-1, true, 3, {{0, 3}, {1, 3}, {2, 3}, {3, 3}}},
        {1, false, 1, {{0, 3}, {1, 3}}},
        {3, false, 3, {{0, 3}, {1, 3}, {2, 3}, {3, 3}}},  // after the last sheet, still dropped
    };
    for (const Case& c : cases) {
        FakePrinter printer;
        std::vector<std::pair<int, int>> reports;
        const PrintProgress progress = [&](int done, int total) {
            reports.push_back({done, total});
            // Returning false cancels the job. With cancelAt = 1 the reports (0, 3) and (1, 3)
            // arrive, one sheet is drawn, and no second sheet is opened.
            return done != c.cancelAt;
        };
        EXPECT_EQ(PrintPages(printer, job.pages, all, "title", progress), c.printed) << c.cancelAt;
        EXPECT_EQ(reports, c.reports) << c.cancelAt;
        EXPECT_EQ(printer.begun, 1) << c.cancelAt;
        EXPECT_EQ(printer.newPages, c.sheetsDrawn - 1) << c.cancelAt;
        // A job is either ended or aborted, not both. Even a cancel at the last report, with all
        // three sheets drawn, comes before the document is ended and so drops it.
        EXPECT_EQ(printer.ended, c.printed ? 1 : 0) << c.cancelAt;
        EXPECT_EQ(printer.aborted, c.printed ? 0 : 1) << c.cancelAt;
    }
}
