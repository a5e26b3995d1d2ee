/*
 * Checks the scan that turns the .qib entries of a folder into list rows and estimates column
 * widths from the font height, and also the body lines of a single mail. The tests write small
 * mails into a TempFolder and read the results from a MailScan. An entry that can't be read keeps
 * an empty row and is named in failedEntries instead of ending the scan. The largest test fills a
 * folder with odd mails and odd entries and expects the same scan from one thread, from several
 * and from a BackgroundScan, whose rows come sorted by date.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <random>

#include <sys/stat.h>

#include "mail_body.h"
#include "mail_scan.h"
#include "errors.h"
#include "get_qib.h"
#include "messages.h"
#include "text_file.h"
#include "temp_folder.h"

namespace {
std::string Mail(const std::string& subject, const std::string& date) {
    return "From: \"N\" <n@example.jp>\r\nSubject: " + subject + "\r\nDate: " + date + "\r\n\r\nbody\r\n";
}
}  // namespace

TEST(ScanMailFolder, WidthsFromTheItemFontHeight) {
    // The sign of the height makes no difference. The width is the height x 8 / 1.8, rounded: 120
    // / 1.8 = 66.7 gives 67.
    EXPECT_EQ(DateColumnWidth(-15), 67);
    EXPECT_EQ(DateColumnWidth(15), 67);

    TempFolder folder("scan_widths");
    // " " + 29 bytes: a 30-byte subject gives 30 x 15 / 1.8 = 250.
    folder.Write("a.qib", Mail(std::string(29, 'x'), "1 Jan 2003 00:00:00 +0900"));
    // An extension in capitals counts as well, and the shorter subject must not lower the width
    // that the longest one sets.
    folder.Write("b.QIB", Mail("short", "2 Jan 2003 00:00:00 +0900"));
    folder.Write("notes.txt", "not a mail");
    const MailScan scan = ScanMailFolder(folder.dir(), -15);
    ASSERT_EQ(scan.table.size(), 2u);
    EXPECT_TRUE(scan.failedEntries.empty());
    EXPECT_EQ(scan.columnWidths.subject, 250);
    EXPECT_EQ(scan.columnWidths.senderName, 8);   // "N": 1 x 8.33
    EXPECT_EQ(scan.columnWidths.address, 100);  // "n@example.jp": 12 bytes
    EXPECT_EQ(scan.columnWidths.date, 67);
    EXPECT_EQ(scan.columnWidths.subjectColumn, 254);
    EXPECT_EQ(scan.columnWidths.listWidth, 254);

    TempFolder small("scan_small");
    small.Write("only.qib", Mail("hi", "1 Jan 2003 00:00:00 +0900"));
    const MailScan one = ScanMailFolder(small.dir(), -15);
    ASSERT_EQ(one.table.size(), 1u);
    EXPECT_EQ(one.table[0].FilePath, small.dir() + "only.qib");
    // The blank after the colon stays in the subject, and the width estimate counts it too.
    EXPECT_EQ(one.table[0].Subject(), " hi");
    // The widest estimate here is 100, for the address, so 200 is what a narrow list is raised to
    // and not a measured width.
    EXPECT_EQ(one.columnWidths.listWidth, 200);
}

TEST(ScanMailFolder, HugeEstimatesStopAtTheLargestWidth) {
    constexpr int32_t most = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(DateColumnWidth(1 << 28), 1193046471);  // x 8 passes the int range on the way
    // The absolute value of the smallest int does not fit an int, so the estimate can't be right
    // if it is negated in that type.
    EXPECT_EQ(DateColumnWidth(std::numeric_limits<int>::min()), most);

    // 1,000-byte fields in a font of 2^30 pixels: estimates of 6e11.
    TempFolder folder("scan_huge");
    folder.Write("a.qib", "From: \"" + std::string(1000, 'n') + "\" <" + std::string(1000, 'a') +
                              ">\r\nSubject: " + std::string(1000, 's') + "\r\n\r\n");
    for (const int height : {1 << 30, -(1 << 30), std::numeric_limits<int>::min()}) {
        const MailScan scan = ScanMailFolder(folder.dir(), height);
        // The subject column, 4 wider than the subject in the test above, must stop at the limit
        // too instead of wrapping round to a negative number.
        EXPECT_EQ(scan.columnWidths, (ListWidths{most, most, most, most, most, most})) << height;
    }
}

TEST(ScanMailFolder, UnreadableEntryDoesNotStopTheScan) {
    TempFolder folder("scan_unreadable");
    folder.Write("a.qib", Mail("first", "1 Jan 2003 00:00:00 +0900"));
    // A folder whose name ends in .qib is listed like a mail but can't be read as one.
    std::filesystem::create_directory(folder.path() / "dir.qib");
    folder.Write("c.qib", "Subject: third\r\n\r\n");  // no sender line
    const MailScan scan = ScanMailFolder(folder.dir(), -15);
    ASSERT_EQ(scan.table.size(), 3u);
    EXPECT_EQ(scan.failedEntries, std::vector<std::string>{"dir.qib"});
    std::vector<std::string> subjects;
    for (const auto& row : scan.table) {
        subjects.emplace_back(row.Subject());
        if (row.FilePath.ends_with("dir.qib")) {
            EXPECT_EQ(row.Subject(), "");
            EXPECT_EQ(row.FromName(), "");
            EXPECT_EQ(row.Date, 0);
        }
        if (row.FilePath.ends_with("c.qib")) {
            EXPECT_EQ(row.FromName(), "");
        }
    }
    // Sorted first, so the check does not depend on the order in which the folder is listed.
    std::sort(subjects.begin(), subjects.end());
    EXPECT_EQ(subjects, (std::vector<std::string>{"", " first", " third"}));
    std::vector<int32_t> indexes;
    for (const auto& row : scan.table) indexes.push_back(row.Index);
    EXPECT_EQ(indexes, (std::vector<int32_t>{0, 1, 2}));
}

TEST(ScanMailFolder, NoMailFiles) {
    TempFolder folder("scan_empty");
    folder.Write("readme.txt", "x");
    const MailScan scan = ScanMailFolder(folder.dir(), -15);
    EXPECT_TRUE(scan.noMailFiles);
    EXPECT_TRUE(scan.table.empty());
    // Compared byte for byte, with \n\r in that order. The literal is broken after \x83 because
    // the C behind it is a hex digit and would be read into the escape.
    EXPECT_EQ(messages::NoMailText(),
              "\x8Ag\x92\xA3\x8Eq\x82\xAAqib\x82\xCC\x83t\x83@\x83""C\x83\x8B\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9"
              "\x82\xF1\n\r\x8FI\x97\xB9\x82\xB5\x82\xDC\x82\xB7");
}

TEST(MailBodyLines, BodyOrTheNoBodyLine) {
    TempFolder folder("body");
    folder.Write("a.qib", Mail("s", "x"));
    folder.Write("empty.qib", "");
    EXPECT_EQ(MailBodyLines(folder.dir() + "a.qib"), std::vector<std::string>{"body"});
    // A file without a body gives one line of text to show, not an empty list.
    EXPECT_EQ(MailBodyLines(folder.dir() + "empty.qib"),
              std::vector<std::string>{"\x96{\x95\xB6\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1"});
}

namespace {

// A folder of generated mails in many shapes (encoded words, every kind of
// line break, a NUL, no header end, long headers) with unreadable entries
// among them.
void WriteMixedFolder(const TempFolder& folder, int mails) {
    std::mt19937 rng(7);
    const char* subjects[] = {"=?ISO-2022-JP?B?GyRCJDMkcyRLJEEkTxsoQg==?=", "plain;semi", "",
                              "=?UTF-8?B?44K744Of44OK44O8?=", "=?ISO-2022-JP?Q?=1B$B$3=1B(B?= x"};
    const char* breaks[] = {"\r\n", "\n", "\r"};
    for (int i = 0; i < mails; ++i) {
        const std::string br = breaks[rng() % 3];
        std::string text = "Received: x" + br;
        if (rng() % 4) text += "From: \"Name" + std::to_string(rng() % 50) + "\" <a" + std::to_string(i) + "@x.jp>" + br;
        if (rng() % 5) text += "Date: " + std::to_string(1 + rng() % 28) + " Mar 2004 10:00:00 +0900" + br;
        text += "Subject: " + std::string(subjects[rng() % 5]) + br;
        if (rng() % 7 == 0) text += std::string(rng() % 9000, 'h') + br;  // a header past the first chunks
        if (rng() % 11 == 0) text.push_back('\0');
        // About one mail in 13 gets no blank line from here, so nothing ends its header. Where
        // there is a blank line, the second Subject stands in the body and must not replace the
        // first.
        if (rng() % 13) text += br + "body" + br + "Subject: in the body" + br;
        folder.Write("m" + std::to_string(i) + ".qib", text);
    }
    std::filesystem::create_directory(folder.path() / "folder.qib");
    ::mkfifo((folder.path() / "pipe.qib").c_str(), 0600);
    std::filesystem::create_symlink("/dev/zero", folder.path() / "zero.qib");
    std::filesystem::create_symlink("missing", folder.path() / "dangling.qib");
    // A link to a regular file reads as a mail and is no failure. It needs at least two mails, so
    // that m1.qib exists.
    std::filesystem::create_symlink("m1.qib", folder.path() / "link.qib");
}

void ExpectSameScan(const MailScan& a, const MailScan& b, const std::string& what) {
    // Stops before the loop, which indexes b by the length of a. A failure leaves only this
    // function; the calling test goes on.
    ASSERT_EQ(a.table.size(), b.table.size()) << what;
    for (std::size_t r = 0; r < a.table.size(); ++r) {
        const THedderData& x = a.table[r];
        const THedderData& y = b.table[r];
        ASSERT_TRUE(x.FilePath == y.FilePath && x.Index == y.Index && x.Subject() == y.Subject() &&
                    x.FromName() == y.FromName() && x.FromAddress() == y.FromAddress() && x.Date == y.Date &&
                    x.RowText == y.RowText)
            << what << " row " << r << " " << x.FilePath;
    }
    EXPECT_EQ(a.failedEntries, b.failedEntries) << what;
    EXPECT_EQ(a.columnWidths, b.columnWidths) << what;
}

}  // namespace

TEST(ScanMailFolder, AnyNumberOfThreadsGivesTheSameScanAsTheReader) {
    TempFolder folder("scan_threads");
    WriteMixedFolder(folder, 3000);
    const MailScan single = ScanMailFolder(folder.dir(), -15, 1);

    // The reference: each entry in listing order through the reader in
    // header-only mode, whole file.
    const std::vector<std::string> entries = toolkit::ListFolderByExtension(folder.dir(), ".qib");
    ASSERT_EQ(single.table.size(), entries.size());
    std::vector<std::string> failed;
    TGetQib reader;
    reader.HeaderOnly = true;
    for (std::size_t r = 0; r < entries.size(); ++r) {
        const THedderData& row = single.table[r];
        ASSERT_EQ(row.FilePath, folder.dir() + entries[r]);
        ASSERT_EQ(row.Index, static_cast<int32_t>(r));
        // One reader serves the whole loop. After a failed read its fields must be empty, since
        // the comparison below still runs and such a row has none.
        reader.Clear();
        try {
            reader.LoadFromText(toolkit::ReadWholeFile(folder.dir() + entries[r]));
        } catch (const toolkit::Error&) {
            failed.push_back(entries[r]);
        }
        ASSERT_TRUE(row.Subject() == reader.Subject && row.FromName() == reader.FromName &&
                    row.FromAddress() == reader.FromAddress && row.Date == reader.Date)
            << entries[r];
        EXPECT_EQ(row.RowText, MailListRowText(row));
    }
    EXPECT_EQ(single.failedEntries, failed);
    EXPECT_EQ(failed.size(), 4u);  // the folder, the FIFO, /dev/zero and the dangling link

    // The rows must come out in the same order however many threads share the work; 0 is accepted
    // as a count too.
    for (unsigned threads : {2u, 8u, 0u}) ExpectSameScan(single, ScanMailFolder(folder.dir(), -15, threads), std::to_string(threads));
    // Started before the font is known: the widths come out the same, the rows in date order.
    BackgroundScan early(folder.dir());
    // The background scan returns its rows by date, so the reference is put in that order before
    // the two are compared.
    MailScan sorted = single;
    SortByDate(sorted.table);
    const MailScan taken = early.Take(-15);
    EXPECT_TRUE(taken.sortedByDate);
    ExpectSameScan(sorted, taken, "background");
}

TEST(BackgroundScan, GivesWhatTheScanWouldGiveItsErrorsIncluded) {
    TempFolder empty("scan_background_empty");
    BackgroundScan none(empty.dir());
    EXPECT_TRUE(none.EndsWithin(std::chrono::seconds(10)));
    const MailScan scan = none.Take(-15);
    EXPECT_FALSE(none.EndsWithin(std::chrono::milliseconds(0)));  // taken
    EXPECT_TRUE(scan.noMailFiles);
    // The date width depends on the font alone, so it is 67 even without a mail; the 200 of a
    // narrow list does not apply here.
    EXPECT_EQ(scan.columnWidths, (ListWidths{0, 0, 0, 67, 0, 0}));

    BackgroundScan missing(empty.dir() + "gone/");
    // The missing folder is reported when the result is taken; the constructor above has to return
    // normally.
    EXPECT_THROW(missing.Take(-15), toolkit::Error);
    // One never taken ends with its owner.
    BackgroundScan untaken(empty.dir());
}
