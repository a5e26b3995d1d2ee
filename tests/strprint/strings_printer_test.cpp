/*
 * Checks the strings printer from its stored settings to laid-out pages. Most layout tests set up
 * a FakePrinter, turn it into DeviceMetrics with MetricsOf, and hand these with a TStringsPrinter
 * to ComputePageGeometry or CreatePages, which fills a TMetaFileList. The metrics are a snapshot:
 * after a change to the fake printer, MetricsOf has to be called again. Expected positions are in
 * printer dots, worked out from millimetres or points at the given resolution. The remaining tests
 * cover defaults, clamping, copying and the expansion of header texts.
 */
#include <gtest/gtest.h>

#include <functional>

#include "clock.h"
#include "date_time.h"
#include "print_test_support.h"
#include "sjis_unicode.h"
#include "strings_printer.h"

TEST(TStringsPrinter, Defaults) {
    const TStringsPrinter p;
    EXPECT_EQ(p.ColumnCount(), 1);
    EXPECT_EQ(p.ColumnSpace(), 4);
    EXPECT_EQ(p.FileName(), "");
    EXPECT_EQ(p.FirstLineNumber(), 1);
    EXPECT_EQ(p.FirstPageNumber(), 1);
    EXPECT_EQ(p.Font(), toolkit::Font());
    EXPECT_EQ(p.Footer(), "");
    EXPECT_EQ(p.FooterAlign(), haNone);
    EXPECT_EQ(p.Header(), "");
    EXPECT_EQ(p.HeaderAlign(), haNone);
    // The default 0 lies outside the 1 to 999999 that the setter enforces. The setter, the copying
    // and the reading of streams all have to let this 0 through when it is already there.
    EXPECT_EQ(p.LastLine(), 0);
    EXPECT_EQ(p.LastPage(), 999999);
    EXPECT_FALSE(p.LineNumber());
    EXPECT_EQ(p.LineRangeOption(), roWhole);
    EXPECT_EQ(p.MarginBottom(), 0);
    EXPECT_EQ(p.MarginLeft(), 0);
    EXPECT_EQ(p.MarginLine(), 0);
    EXPECT_EQ(p.MarginRight(), 0);
    EXPECT_EQ(p.MarginTop(), 0);
    EXPECT_EQ(p.PageOption(), poBoth);
    EXPECT_EQ(p.RangeOption(), roWhole);
    EXPECT_EQ(p.StartLine(), 1);
    EXPECT_EQ(p.StartPage(), 1);
    EXPECT_TRUE(p.WordBreak());
    ASSERT_NE(p.PrinterInfo, nullptr);
}

TEST(PrintSettings, ClampingSetters) {
    using Setter = void (PrintSettings::*)(int32_t);
    using Getter = int32_t (PrintSettings::*)() const;
    // One row per clamped property, with member pointers to its setter and getter, so all go
    // through the same checks. A new clamped property needs only a new row.
    struct Case {
        const char* name;
        Setter set;
        Getter get;
        int32_t low, high;
    } props[] = {
        {"ColumnCount", &PrintSettings::SetColumnCount, &PrintSettings::ColumnCount, 1, 3},
        {"ColumnSpace", &PrintSettings::SetColumnSpace, &PrintSettings::ColumnSpace, 0, 100},
        {"FirstLineNumber", &PrintSettings::SetFirstLineNumber, &PrintSettings::FirstLineNumber, 1, 999999},
        {"FirstPageNumber", &PrintSettings::SetFirstPageNumber, &PrintSettings::FirstPageNumber, 1, 999999},
        {"LastLine", &PrintSettings::SetLastLine, &PrintSettings::LastLine, 1, 999999},
        {"LastPage", &PrintSettings::SetLastPage, &PrintSettings::LastPage, 1, 999999},
        {"MarginBottom", &PrintSettings::SetMarginBottom, &PrintSettings::MarginBottom, 0, 100},
        {"MarginLeft", &PrintSettings::SetMarginLeft, &PrintSettings::MarginLeft, 0, 100},
        {"MarginLine", &PrintSettings::SetMarginLine, &PrintSettings::MarginLine, 0, 100},
        {"MarginRight", &PrintSettings::SetMarginRight, &PrintSettings::MarginRight, 0, 100},
        {"MarginTop", &PrintSettings::SetMarginTop, &PrintSettings::MarginTop, 0, 100},
        {"StartLine", &PrintSettings::SetStartLine, &PrintSettings::StartLine, 1, 999999},
        {"StartPage", &PrintSettings::SetStartPage, &PrintSettings::StartPage, 1, 999999},
    };
    for (const auto& c : props) {
        // A new object for each row keeps the properties apart. For ColumnCount the three steps
        // set -4, 53 and 2 and read back 1, 3 and 2: below the range, above it and inside it.
        PrintSettings p;
        (p.*c.set)(c.low - 5);
        EXPECT_EQ((p.*c.get)(), c.low) << c.name;
        (p.*c.set)(c.high + 50);
        EXPECT_EQ((p.*c.get)(), c.high) << c.name;
        (p.*c.set)(c.low + 1);
        EXPECT_EQ((p.*c.get)(), c.low + 1) << c.name;
    }
    // The value held is kept as it is, even outside the range.
    PrintSettings p;
    p.SetLastLine(0);
    EXPECT_EQ(p.LastLine(), 0);
    // Unlike the 0 before it, -3 is not the value held, so it is clamped to 1. From then on the
    // setter cannot bring 0 back, as the next step shows with 5 and then 0.
    p.SetLastLine(-3);
    EXPECT_EQ(p.LastLine(), 1);
    p.SetLastLine(5);
    p.SetLastLine(0);
    EXPECT_EQ(p.LastLine(), 1);
    // No property checks another.
    p.SetStartPage(9);
    p.SetLastPage(2);
    EXPECT_EQ(p.StartPage(), 9);
}

TEST(TStringsPrinter, AssignCopiesWithoutClamping) {
    TStringsPrinter source;
    // LastLine is the one clamped setting left alone here, so the source keeps its default 0 for
    // the check that copying goes past the setter.
    source.SetColumnCount(3);
    source.SetColumnSpace(7);
    source.SetFileName("C:\\mail");
    source.SetFirstLineNumber(11);
    source.SetFirstPageNumber(12);
    source.Font().Name = "Courier";
    source.Font().Height = -20;
    source.Font().Style = toolkit::fsItalic | toolkit::fsBold;
    source.SetFooter("f");
    source.SetFooterAlign(haRight);
    source.SetHeader("h");
    source.SetHeaderAlign(haCenter);
    source.SetLastPage(44);
    source.SetLineNumber(true);
    source.SetLineRangeOption(roLimited);
    source.SetMarginBottom(1);
    source.SetMarginLeft(2);
    source.SetMarginLine(3);
    source.SetMarginRight(4);
    source.SetMarginTop(5);
    source.SetPageOption(poEven);
    source.SetRangeOption(roLimited);
    source.SetStartLine(6);
    source.SetStartPage(8);
    source.SetWordBreak(false);
    source.CurrentPageNumber = 77;

    TStringsPrinter target;
    // With 5 in place, a copy made through the setter would end at 1. Had the target kept its own
    // 0, the setter would have accepted the 0 and the test could not tell the two ways apart.
    target.SetLastLine(5);
    target.Assign(source);
    EXPECT_EQ(target.LastLine(), 0);  // copied as it is, though the setter would store 1
    EXPECT_EQ(target.ColumnCount(), 3);
    EXPECT_EQ(target.ColumnSpace(), 7);
    EXPECT_EQ(target.FileName(), "C:\\mail");
    EXPECT_EQ(target.FirstLineNumber(), 11);
    EXPECT_EQ(target.FirstPageNumber(), 12);
    EXPECT_EQ(target.Font(), source.Font());
    // The fonts are equal but are separate objects, so changing one printer's font later leaves
    // the other alone.
    EXPECT_NE(&target.Font(), &source.Font());
    EXPECT_EQ(target.Footer(), "f");
    EXPECT_EQ(target.FooterAlign(), haRight);
    EXPECT_EQ(target.Header(), "h");
    EXPECT_EQ(target.HeaderAlign(), haCenter);
    EXPECT_EQ(target.LastPage(), 44);
    EXPECT_TRUE(target.LineNumber());
    EXPECT_EQ(target.LineRangeOption(), roLimited);
    EXPECT_EQ(target.MarginBottom(), 1);
    EXPECT_EQ(target.MarginLeft(), 2);
    EXPECT_EQ(target.MarginLine(), 3);
    EXPECT_EQ(target.MarginRight(), 4);
    EXPECT_EQ(target.MarginTop(), 5);
    EXPECT_EQ(target.PageOption(), poEven);
    EXPECT_EQ(target.RangeOption(), roLimited);
    EXPECT_EQ(target.StartLine(), 6);
    EXPECT_EQ(target.StartPage(), 8);
    EXPECT_FALSE(target.WordBreak());
    // The page number is state of a running job and not a setting: the source's 77 does not come
    // across.
    EXPECT_EQ(target.CurrentPageNumber, 0);
    // Each printer keeps its own PrinterInfo object after the copy.
    EXPECT_NE(target.PrinterInfo.get(), source.PrinterInfo.get());

    // A source of another class: the cannot-assign error, nothing copied.
    TStoreComponent other("Other");
    EXPECT_THROW(target.Assign(other), EConvertError);
    EXPECT_EQ(target.ColumnCount(), 3);
    toolkit::Font nullKeeps = target.Font();
    // A null font is ignored and the present one stays, which the copy taken just before proves.
    target.SetFont(nullptr);
    EXPECT_EQ(target.Font(), nullKeeps);
}

TEST(TStringsPrinter, ExpandHeaderText) {
    double date = 0;
    ASSERT_TRUE(toolkit::TryEncodeDate(2024, 3, 5, date));
    // Fixes the clock at 5 March 2024, 13:04:05 while this object lives, so the date and time
    // codes give known text.
    const toolkit::ScopedClockOverride clock(date + toolkit::EncodeTime(13, 4, 5));
    TStringsPrinter p;
    p.SetFileName("C:\\mail\\a.txt");
    p.CurrentPageNumber = 3;
    const std::string so = "\x83\x5C";  // ソ, whose second byte is a backslash
    struct Case {
        // Month and day are written without leading zeros, the time with them. A percent sign at
        // the end of the text is dropped, a doubled one gives a single one, and before an unknown
        // letter only the sign goes. Codes depend on case: %f is the full name and %F its last
        // part, while %P is not the page number and leaves "P".
        std::string text, expanded;
    } cases[] = {
        {"%f    %y/%m/%d", "C:\\mail\\a.txt    2024/3/5"},
        {"%F", "a.txt"},
        {"( %p )", "( 3 )"},
        {"%t", "13:04:05"},
        {"100%", "100"},
        {"%%", "%"},
        {"%x%P", "xP"},
        {"%" + so + "!", so + "!"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(p.ExpandHeaderText(c.text), c.expanded) << c.text;

    p.CurrentPageNumber = -1;
    EXPECT_EQ(p.ExpandHeaderText("%p"), "-1");
    // The last part must be found by characters and not by bytes. A plain search for the last
    // backslash would stop at the second byte of the final ソ and return "z" alone. The two names
    // after this show that a colon and a slash end the directory part as well.
    p.SetFileName("D:" + so + "\\x\\" + so + "z");
    EXPECT_EQ(p.ExpandHeaderText("%F"), so + "z");
    p.SetFileName("mail:" + so);
    EXPECT_EQ(p.ExpandHeaderText("%F"), so);
    p.SetFileName("/home/qib");
    EXPECT_EQ(p.ExpandHeaderText("%F"), "qib");
}

TEST(DeviceMetrics, UnitsAndOffsets) {
    FakePrinter printer;  // 600 dpi, 4800 x 6600 dots on A4
    DeviceMetrics m = MetricsOf(printer);
    EXPECT_DOUBLE_EQ(m.ScreenPrinterRatio(), 96.0 / 600.0);
    // 25.4 mm is one inch, so it gives the resolution itself. 20 mm is 20 / 25.4 x 600 = 472.4,
    // rounded to 472.
    EXPECT_EQ(m.MmToPrinterPixels(25.4), 600);
    EXPECT_EQ(m.MmToPrinterPixels(20), 472);
    // The offsets are the unprintable strips at the left, top, right and bottom. The width leaves
    // 4961 - 4800 = 161 dots, split into 80 and 81; the height leaves 416, split into 208 and 208.
    EXPECT_EQ(m.offsets, (toolkit::Rect{80, 208, 81, 208}));  // A4 is 4961 x 7016 dots
    EXPECT_EQ(m.pageWidth, 4800);
    EXPECT_EQ(m.pageHeight, 6600);
    printer.landscape = true;
    // The fake printer does not turn its page by itself, so the test swaps the sizes along with
    // the flag. The strips then change places too.
    std::swap(printer.pageWidth, printer.pageHeight);
    EXPECT_EQ(MetricsOf(printer).offsets, (toolkit::Rect{208, 80, 208, 81}));

    printer.usable = false;
    m = MetricsOf(printer);
    // Without a usable printer the screen stands in: 96 dpi, so a ratio of 1 and no unprintable
    // strips.
    EXPECT_DOUBLE_EQ(m.ScreenPrinterRatio(), 1.0);
    EXPECT_EQ(m.MmToPrinterPixels(25.4), 96);
    EXPECT_EQ(m.offsets, (toolkit::Rect{0, 0, 0, 0}));
}

TEST(TStringsPrinter, PageGeometry) {
    FakePrinter printer;
    const DeviceMetrics m = MetricsOf(printer);
    TStringsPrinter p;
    p.Font().Name = toolkit::SjisFromUtf8("ＭＳ ゴシック");
    p.Font().Height = -13;  // 10 points: 83 dots high at 600 dpi
    TPageGeometry g = ComputePageGeometry(p, m, 5);
    EXPECT_EQ(g.pageFont.Height, -83);
    EXPECT_EQ(g.pageWidth, 4800);
    EXPECT_EQ(g.pageHeight, 6600);
    // Zero margins put the text at the printable edge, never beyond it.
    EXPECT_EQ(g.pageRect, (toolkit::Rect{0, 0, 4800, 6600}));
    EXPECT_EQ(g.body, g.pageRect);  // no header, no footer band
    EXPECT_GT(g.lineHeight, 83);
    EXPECT_EQ(g.rowPitch, g.lineHeight);
    // With line numbers off the number cell has no width but still spans the height of the body,
    // and the text cell starts at the page's left edge.
    EXPECT_EQ(g.numberCell, (toolkit::Rect{0, 0, 0, 6600}));
    EXPECT_EQ(g.textCell, g.pageRect);

    p.SetMarginLeft(20);
    p.SetMarginRight(10);
    p.SetMarginTop(20);
    p.SetMarginBottom(15);
    p.SetMarginLine(1);
    p.SetHeader("h");
    p.SetHeaderAlign(haNone);  // a header that is not printed takes no room
    p.SetFooter("");
    p.SetFooterAlign(haLeft);  // nor does an empty footer
    g = ComputePageGeometry(p, m, 5);
    // Margins count from the edge of the paper, while positions count from the edge of the
    // printable area, so each strip is taken off its margin. Left is 472 - 80 = 392 and top 472 -
    // 208 = 264. On the right, 10 mm or 236 dots less the strip of 81 gives 4645; at the bottom,
    // 354 less 208 gives 6454.
    EXPECT_EQ(g.pageRect, (toolkit::Rect{472 - 80, 472 - 208, 4800 - 236 + 81, 6600 - 354 + 208}));
    EXPECT_EQ(g.body, g.pageRect);
    // The line margin of 1 mm is 23.6 dots, rounded to 24, and is added to the distance between
    // rows without changing the line height.
    EXPECT_EQ(g.rowPitch, g.lineHeight + 24);

    p.SetHeaderAlign(haRight);
    p.SetFooter("f");
    g = ComputePageGeometry(p, m, 5);
    // A band takes one and a half line heights, rounded down. It is cut from the page rectangle at
    // the top for the header and at the bottom for the footer, and the body is what remains
    // between them.
    const int32_t band = 3 * g.lineHeight / 2;
    EXPECT_EQ(g.headerBand, (toolkit::Rect{392, 264, 4645, 264 + band}));
    EXPECT_EQ(g.footerBand, (toolkit::Rect{392, 6454 - band, 4645, 6454}));
    EXPECT_EQ(g.body, (toolkit::Rect{392, 264 + band, 4645, 6454 - band}));

    // Number cells: digits of the line count, plus two.
    p.SetLineNumber(true);
    // 9 lines need one digit and so 3 characters, 10 lines need 4, and 100 need 5. A count of 0 is
    // treated as having one digit.
    for (auto [lines, chars] : {std::pair{9, 3}, {10, 4}, {100, 5}, {0, 3}}) {
        g = ComputePageGeometry(p, m, lines);
        EXPECT_EQ(g.numberCell.Width(), chars * g.aveCharWidth) << lines;
        EXPECT_EQ(g.numberCell.left, g.pageRect.left);
        EXPECT_EQ(g.textCell.left, g.numberCell.right);
        EXPECT_EQ(g.textCell.top, g.body.top);
        EXPECT_EQ(g.numberCell.bottom, g.body.bottom);
    }
    // Columns share the width left after the gaps and the further number cells.
    p.SetColumnCount(3);
    g = ComputePageGeometry(p, m, 100);
    // The default column space of 4 mm is 94 dots at 600 dpi. The first column's number cell is
    // taken off at the left, the other two columns each need a gap and a number cell, and the rest
    // is divided by three, rounded down. The stride from one column to the next is gap, number
    // cell and text together.
    const int32_t space = 94, number = 5 * g.aveCharWidth;
    const int32_t text = (4645 - (392 + number) - (space + number) * 2) / 3;
    EXPECT_EQ(g.textCell.Width(), text);
    EXPECT_EQ(g.columnStride, space + number + text);
}

TEST(TStringsPrinter, GeometryFollowsTheMetricsHandedOver) {
    // No printer at all: the layout takes the resolution, page and strips it is given.
    TStringsPrinter p;
    p.Font().Name = toolkit::SjisFromUtf8("ＭＳ ゴシック");
    p.Font().Height = -13;  // 10 points
    p.SetMarginLeft(10);
    p.SetMarginTop(10);
    // The third row has strips of 200 dots but margins of only 10 mm, 118 dots at 300 dpi. The
    // difference would be negative, so the text starts at 0. In the first row the right strip of
    // 81 likewise does not push the edge past 4800.
    struct Case {
        DeviceMetrics metrics;
        int32_t fontDots;
        toolkit::Rect pageRect;
    } cases[] = {
        {{600, 96, 4800, 6600, {80, 208, 81, 208}}, 83, {236 - 80, 236 - 208, 4800, 6600}},
        {{300, 96, 2400, 3300, {}}, 42, {118, 118, 2400, 3300}},
        {{300, 144, 2400, 3300, {200, 200, 0, 0}}, 42, {0, 0, 2400, 3300}},  // margins inside the strip
    };
    for (const Case& c : cases) {
        const TPageGeometry g = ComputePageGeometry(p, c.metrics, 1);
        EXPECT_EQ(g.pageWidth, c.metrics.pageWidth) << c.metrics.printerDpi;
        EXPECT_EQ(g.pageHeight, c.metrics.pageHeight) << c.metrics.printerDpi;
        EXPECT_EQ(g.offsets, c.metrics.offsets) << c.metrics.printerDpi;
        // The stored height of -13 means 10 points on a 96-dpi design screen, whatever screenDpi
        // is given: 10 x 300 / 72 is 41.7, rounded to 42, for both 300-dpi rows.
        EXPECT_EQ(g.pageFont.Height, -c.fontDots) << c.metrics.printerDpi;
        EXPECT_EQ(g.pageFont.PixelsPerInch, c.metrics.screenDpi) << c.metrics.printerDpi;
        EXPECT_EQ(g.pageRect, c.pageRect) << c.metrics.printerDpi;
    }
}

TEST(TStringsPrinter, PageFontHasItsSizeWhateverTheScreen) {
    // Size × printer dpi ÷ 72 dots, the same on a 96-dpi screen as on a HiDPI one.
    FakePrinter printer;
    // Heights become whole points before they become dots. 13 pixels at 96 dpi are 9.75 points,
    // rounded to 10, and 10 x 1200 / 72 is 167 dots; going straight from pixels to dots would give
    // 162.5.
    struct Case {
        int32_t printerDpi;
        int32_t height;  // pixels of the 96-dpi design screen
        int dots;
    } cases[] = {{600, -13, 83}, {1200, -13, 167}, {600, -12, 75}, {1200, -16, 200}};
    for (const auto& c : cases) {
        printer.dpi = c.printerDpi;
        // Holds the line height found for the first screen resolution, which the other three must
        // match.
        int32_t lineHeight = 0;
        for (int32_t screenDpi : {96, 120, 144, 192}) {
            const DeviceMetrics m = MetricsOf(printer, screenDpi);
            TStringsPrinter p;
            p.ShowProgressDialog = false;
            p.Font().Name = toolkit::SjisFromUtf8("ＭＳ ゴシック");
            p.Font().Height = c.height;
            // The ratio does change with the screen, from 0.16 at 96 dpi to 0.32 at 192 dpi on a
            // 600-dpi printer. The layout must not follow it.
            ASSERT_DOUBLE_EQ(m.ScreenPrinterRatio(), static_cast<double>(screenDpi) / c.printerDpi);
            const TPageGeometry g = ComputePageGeometry(p, m, 1);
            if (lineHeight == 0) lineHeight = g.lineHeight;
            EXPECT_EQ(g.lineHeight, lineHeight) << c.printerDpi << " " << screenDpi;
            toolkit::StringList lines;
            lines.Add("text");
            TMetaFileList pages;
            ASSERT_TRUE(p.CreatePages(lines, m, pages, "x"));
            const auto& fonts = pages.GetMetafile(0).Fonts();
            // A page with neither header nor footer uses a single font, so entry 0 is the font of
            // the text. The assertion guards the access below.
            ASSERT_EQ(fonts.size(), 1u);
            EXPECT_EQ(fonts[0].pixelSize(), c.dots) << c.printerDpi << " " << c.height << " " << screenDpi;
        }
    }
}

TEST(TStringsPrinter, FontHeightsOfNoUsableSizeAreLaidOutWithinOneTo200Points) {
    // A stored height is kept as it is; the page font takes the nearest size in range.
    FakePrinter printer;  // 600 dpi: 1 point is 8 dots, 200 points 1667
    const DeviceMetrics m = MetricsOf(printer);
    // The sign does not matter for the size: 16 is laid out as 12 points. 267 pixels are 200.25
    // points and round to 200, while 268 are 201 and are cut to 200. INT32_MIN is included because
    // its magnitude does not fit in an int32.
    struct Case {
        int32_t height;
        int32_t points;
        int dots;
    } cases[] = {{0, 1, 8},          {INT32_MAX, 200, 1667}, {INT32_MIN, 200, 1667}, {-1, 1, 8},
                 {-13, 10, 83},      {-267, 200, 1667},      {-268, 200, 1667},      {16, 12, 100}};
    for (const auto& c : cases) {
        TStringsPrinter p;
        p.ShowProgressDialog = false;
        p.Font().Height = c.height;
        EXPECT_EQ(p.LaidOutFontSize(), c.points) << c.height;
        const TPageGeometry g = ComputePageGeometry(p, m, 1);
        EXPECT_EQ(-g.pageFont.Height, c.dots) << c.height;
        EXPECT_GT(g.lineHeight, c.dots / 2) << c.height;
        EXPECT_EQ(p.Font().Height, c.height);
        toolkit::StringList lines;
        lines.Add("text");
        TMetaFileList pages;
        ASSERT_TRUE(p.CreatePages(lines, m, pages, "x"));
        ASSERT_EQ(pages.GetMetafile(0).Fonts().size(), 1u);
        EXPECT_EQ(pages.GetMetafile(0).Fonts()[0].pixelSize(), c.dots) << c.height;
        // Checked again after the pages are made, so neither computing the geometry nor drawing
        // writes the limited size back into the settings.
        EXPECT_EQ(p.Font().Height, c.height);
    }
}

TEST(TStringsPrinter, NoRoomForTextIsRefused) {
    FakePrinter printer;
    const DeviceMetrics m = MetricsOf(printer);
    TStringsPrinter p;
    // 100 mm are 2362 dots, so the text area runs from 2282 to 2519. The two gaps of 94 dots
    // between three columns leave 49 dots, which would have to hold three number cells of three
    // characters each as well as the text.
    p.SetMarginLeft(100);  // 237 dots left between the margins
    p.SetMarginRight(100);
    p.SetColumnCount(3);
    p.SetLineNumber(true);
    TMetaFileList pages;
    toolkit::StringList lines;
    lines.Add("text");
    // Caught by hand so that both the kind and the message of the error can be checked.
    try {
        p.CreatePages(lines, m, pages, "x");
        FAIL() << "no error";
    } catch (const toolkit::Error& e) {
        EXPECT_EQ(e.kind(), toolkit::ErrorKind::NoRoomForText);
        EXPECT_NE(std::string(e.what()).find("No room for text"), std::string::npos) << e.what();
    }
    // The refusal comes before a page is added to the list or a job is begun on the printer.
    EXPECT_EQ(pages.Count(), 0);
    EXPECT_EQ(printer.begun, 0);
}

TEST(TStringsPrinter, NoPrinterLaysOutOnTheScreen) {
    FakePrinter printer;
    printer.usable = false;
    const DeviceMetrics m = MetricsOf(printer);
    TStringsPrinter p;
    p.ShowProgressDialog = false;
    const TPageGeometry g = ComputePageGeometry(p, m, 1);
    EXPECT_EQ(g.pageWidth, 794);  // A4 at 96 dpi
    EXPECT_EQ(g.pageHeight, 1123);
    EXPECT_EQ(g.offsets, (toolkit::Rect{}));
    toolkit::StringList lines;
    lines.Add("a");
    TMetaFileList pages;
    EXPECT_TRUE(p.CreatePages(lines, m, pages, "x"));
    EXPECT_EQ(pages.Count(), 1);
    // The same settings and lines that were just laid out for the screen cannot be printed: Print
    // needs a usable printer and throws a PrinterError.
    EXPECT_THROW(p.Print(lines, printer), toolkit::PrinterError);
}
