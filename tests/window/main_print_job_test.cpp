/*
 * Checks the lines a mail adds to a print job, and the settings a printer object starts with. The
 * first test fills a table of two mails, sends both through one reader into one job and compares
 * the whole job, so a line too many or too few for the first mail shifts the second. The other
 * reads a printer back after the design values, then after the default page settings.
 */
#include <gtest/gtest.h>

#include "date_time.h"
#include "errors.h"
#include "main_print_job.h"
#include "sjis_unicode.h"
#include "temp_folder.h"

namespace {

std::string Sjis(const char* utf8) { return toolkit::SjisFromUtf8(utf8); }

}  // namespace

TEST(AddMailPrintLines, SevenLinesAndTheBodyPerMail) {
    TempFolder folder("print_job");
    folder.Write("a.qib", "From: \"Taro\" <taro@example.jp>\r\nSubject: Hi\r\n\r\nbody one\r\nbody two\r\n");
    folder.Write("empty.qib", "");  // the reader finds no line at all
    double date = 0;
    ASSERT_TRUE(toolkit::TryEncodeDate(2003, 7, 9, date));
    TMailTable table(2);
    table[0].Index = 0;
    // The date holds the day and the time of day in one number. The second row is given no date,
    // and its date field is expected as 24 blanks.
    table[0].Date = date + toolkit::EncodeTime(8, 5, 3);
    PackRowTexts(table, table[0], (folder.path() / "a.qib").string(), "0123456789", Sjis("山田"), "taro@example.jp");
    table[1].Index = 1;
    PackRowTexts(table, table[1], (folder.path() / "empty.qib").string(), std::string(30, 's'), "Hanako",
                 "h@example.jp");

    TGetQib reader;
    toolkit::StringList job;
    AddMailPrintLines(table, 0, reader, job);
    AddMailPrintLines(table, 1, reader, job);
    // The fields are padded to 24 bytes, counted in Shift_JIS: two kanji take 4 bytes, so 20
    // spaces follow, and "Hanako" gets 18. A longer text is not cut: the subject of 30 letters
    // stays whole.
    const std::vector<std::string> expected = {
        std::string(80, '*'),
        "!234567890!234567890!234567890!234567890!234567890!234567890!234567890!234567890",
        Sjis("題目: ") + "0123456789" + std::string(14, ' ') + Sjis(" 書人: ") + Sjis("山田") + std::string(20, ' '),
        Sjis("日付: ") + "2003/07/09 08:05:03     " + Sjis(" 番地: ") + "taro@example.jp         ",
        std::string(40, '*'),
        "body one",
        "body two",
        "",
        "",
        std::string(80, '*'),
        "!234567890!234567890!234567890!234567890!234567890!234567890!234567890!234567890",
        Sjis("題目: ") + std::string(30, 's') + Sjis(" 書人: ") + "Hanako" + std::string(18, ' '),
        Sjis("日付: ") + std::string(24, ' ') + Sjis(" 番地: ") + "h@example.jp" + std::string(12, ' '),
        std::string(40, '*'),
        Sjis("本文がありません"),
        "",
        "",
    };
    EXPECT_EQ(job.Lines(), expected);

    // The path now names a file that was not written; the error of opening it has to reach the
    // caller.
    table[0].FilePath = table.Keep((folder.path() / "missing.qib").string());
    EXPECT_THROW(AddMailPrintLines(table, 0, reader, job), toolkit::FileOpenError);
}

TEST(MainPrinterSettings, DesignThenDefaults) {
    TStringsPrinter p("StringsPrinter1");
    ApplyMainPrinterDesign(p);
    EXPECT_EQ(p.Font().Name, Sjis("ＭＳ ゴシック"));
    EXPECT_EQ(p.Font().Height, -13);
    EXPECT_EQ(p.Font().Size(), 10);
    EXPECT_EQ(p.Font().Pitch, toolkit::FontPitch::fpFixed);
    EXPECT_EQ(p.Header(), "%f    %y/%m/%d");
    EXPECT_EQ(p.HeaderAlign(), haLeft);
    EXPECT_EQ(p.Footer(), "( %p )");
    EXPECT_EQ(p.FooterAlign(), haCenter);
    EXPECT_EQ(p.LastLine(), 0);
    EXPECT_EQ(p.MarginLeft(), 20);
    EXPECT_EQ(p.MarginRight(), 10);
    EXPECT_EQ(p.MarginTop(), 20);
    EXPECT_EQ(p.MarginBottom(), 15);
    EXPECT_TRUE(p.WordBreak());

    // Moves two page settings and the column count off their values first, so that a setting which
    // is put back can be told from one left alone.
    p.SetHeaderAlign(haNone);
    p.SetMarginLeft(3);
    p.SetColumnCount(2);
    ApplyDefaultPageSettings(p);
    EXPECT_EQ(p.HeaderAlign(), haRight);
    EXPECT_EQ(p.MarginLeft(), 20);
    EXPECT_EQ(p.ColumnCount(), 2);  // not a page setting
}
