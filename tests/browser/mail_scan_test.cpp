/*
 * Writes small mail files into temporary folders and checks what ScanMailFolder and MailBodyLines
 * make of them: table rows, estimated column widths, unreadable entries and the text for a mail
 * without a body. Folder names differ, so the expected row counts depend only on the files written
 * here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>

#include "mail_body.h"
#include "mail_scan.h"
#include "messages.h"
#include "temp_folder.h"

namespace {
std::string Mail(const std::string& subject, const std::string& date) {
    return "From: \"N\" <n@example.jp>\r\nSubject: " + subject + "\r\nDate: " + date + "\r\n\r\nbody\r\n";
}
}  // namespace

TEST(ScanMailFolder, WidthsFromTheItemFontHeight) {
    // The sign of the font height is ignored and the result is rounded to the nearest pixel: 8 x
    // 15 / 1.8 = 66.67 gives 67.
    EXPECT_EQ(DateColumnWidth(-15), 67);
    EXPECT_EQ(DateColumnWidth(15), 67);

    TempFolder folder("scan_widths");
    // " " + 29 bytes: a 30-byte subject gives 30 x 15 / 1.8 = 250.
    folder.Write("a.qib", Mail(std::string(29, 'x'), "1 Jan 2003 00:00:00 +0900"));
    folder.Write("b.QIB", Mail("short", "2 Jan 2003 00:00:00 +0900"));
    folder.Write("notes.txt", "not a mail");
    const MailScan scan = ScanMailFolder(folder.dir(), -15);
    ASSERT_EQ(scan.table.size(), 2u);
    EXPECT_TRUE(scan.failedEntries.empty());
    EXPECT_EQ(scan.columnWidths[0], 250);
    EXPECT_EQ(scan.columnWidths[1], 8);   // "N": 1 x 8.33
    EXPECT_EQ(scan.columnWidths[2], 100);  // "n@example.jp": 12 bytes
    EXPECT_EQ(scan.columnWidths[3], 67);
    EXPECT_EQ(scan.columnWidths[4], 254);
    EXPECT_EQ(scan.columnWidths[5], 254);

    TempFolder small("scan_small");
    small.Write("only.qib", Mail("hi", "1 Jan 2003 00:00:00 +0900"));
    const MailScan one = ScanMailFolder(small.dir(), -15);
    ASSERT_EQ(one.table.size(), 1u);
    EXPECT_EQ(one.table[0].FilePath, small.dir() + "only.qib");
    EXPECT_EQ(one.table[0].Subject, " hi");
    EXPECT_EQ(one.columnWidths[5], 200);
}

TEST(ScanMailFolder, HugeEstimatesStopAtTheLargestWidth) {
    constexpr int32_t most = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(DateColumnWidth(1 << 28), 1193046471);  // x 8 passes the int range on the way
    // The lowest int has no positive counterpart in int, so its magnitude needs a wider type; 2^31
    // x 8 / 1.8 is about 9.5e9, which is held at the largest int32_t.
    EXPECT_EQ(DateColumnWidth(std::numeric_limits<int>::min()), most);

    // 1,000-byte fields in a font of 2^30 pixels: estimates of 6e11.
    TempFolder folder("scan_huge");
    folder.Write("a.qib", "From: \"" + std::string(1000, 'n') + "\" <" + std::string(1000, 'a') +
                              ">\r\nSubject: " + std::string(1000, 's') + "\r\n\r\n");
    for (const int height : {1 << 30, -(1 << 30), std::numeric_limits<int>::min()}) {
        const MailScan scan = ScanMailFolder(folder.dir(), height);
        // The date column reaches the limit too although the mail has no Date line, as its width
        // comes from the height alone: 2^30 x 8 / 1.8 is about 4.8e9.
        EXPECT_EQ(scan.columnWidths, (ColumnWidthArray{most, most, most, most, most, most})) << height;
    }
}

TEST(ScanMailFolder, UnreadableEntryDoesNotStopTheScan) {
    TempFolder folder("scan_unreadable");
    folder.Write("a.qib", Mail("first", "1 Jan 2003 00:00:00 +0900"));
    // A directory with a mail's extension is picked up but cannot be read as a file, so it keeps a
    // row with empty fields and is named in failedEntries; a missing sender line, as in c.qib, is
    // no failure.
    std::filesystem::create_directory(folder.path() / "dir.qib");
    folder.Write("c.qib", "Subject: third\r\n\r\n");  // no sender line
    const MailScan scan = ScanMailFolder(folder.dir(), -15);
    ASSERT_EQ(scan.table.size(), 3u);
    EXPECT_EQ(scan.failedEntries, std::vector<std::string>{"dir.qib"});
    std::vector<std::string> subjects;
    for (const auto& row : scan.table) {
        subjects.push_back(row.Subject);
        if (row.FilePath.ends_with("dir.qib")) {
            EXPECT_EQ(row.Subject, "");
            EXPECT_EQ(row.FromName, "");
            EXPECT_EQ(row.Date, 0);
        }
        if (row.FilePath.ends_with("c.qib")) {
            EXPECT_EQ(row.FromName, "");
        }
    }
    // Sorting frees the check from the order in which the folder is listed; Index, by contrast,
    // must follow the row order, failed entry included.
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
    // The literal is split before C because C is a hex digit and would otherwise be read as part
    // of the \x83 escape.
    EXPECT_EQ(messages::NoMailText(),
              "\x8Ag\x92\xA3\x8Eq\x82\xAAqib\x82\xCC\x83t\x83@\x83""C\x83\x8B\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9"
              "\x82\xF1\n\r\x8FI\x97\xB9\x82\xB5\x82\xDC\x82\xB7");
}

TEST(MailBodyLines, BodyOrTheNoBodyLine) {
    TempFolder folder("body");
    folder.Write("a.qib", Mail("s", "x"));
    folder.Write("empty.qib", "");
    // The CRLF that ends the body adds no empty line after it.
    EXPECT_EQ(MailBodyLines(folder.dir() + "a.qib"), std::vector<std::string>{"body"});
    EXPECT_EQ(MailBodyLines(folder.dir() + "empty.qib"),
              std::vector<std::string>{"\x96{\x95\xB6\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1"});
}
