#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>

#include "mail_scan.h"
#include "mail_search.h"
#include "sjis_unicode.h"
#include "temp_folder.h"

namespace {

using toolkit::SjisFromUtf8;

bool Finds(const std::string& queryUtf8, const std::string& textUtf8) {
    return TextMatcher(SjisFromUtf8(queryUtf8)).Matches(SjisFromUtf8(textUtf8));
}

std::string Mail(const std::string& from, const std::string& subject, const std::string& body) {
    return "From: " + from + "\r\nSubject: " + subject + "\r\nDate: 1 Feb 2009 00:00:00 +0900\r\n\r\n" + body;
}

std::vector<std::size_t> Rows(const std::vector<char>& matches) {
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < matches.size(); ++i)
        if (matches[i]) rows.push_back(i);
    return rows;
}

}  // namespace

TEST(TextMatcher, FoldsCaseWidthAndVoicedMarks) {
    struct Case {
        const char* query;
        const char* text;
        bool found;
    };
    const Case cases[] = {
        {"ｾﾐﾅｰ", "6月のセミナー案内", true},
        {"セミナー", "【ｾﾐﾅｰ】6月", true},
        {"ＡＢＣ", "xabcx", true},
        {"abc", "ＡＢＣ", true},
        {"ａＢc", "AbC", true},
        {"Q-0318", "見積番号 q-0318）", true},
        {"１２", "12月", true},
        {"12", "１２月７日", true},
        {"ｶﾞｲﾄﾞ", "旅行ガイド", true},
        {"ガイド", "ｶﾞｲﾄﾞﾌﾞｯｸ", true},
        {"キャンペーン", "秋のキャンヘ゜ーン", true},  // full-width kana and a separate mark
        {"ｷｬﾝﾍﾟｰﾝ", "キャンペーン", true},
        {"ヴァ", "ｳﾞｧ", true},
        {"ばら", "は゛ら", true},
        {"ワ゛", "ﾜﾞ", true},  // no single character: both stay two
        {"パ", "ハ", false},
        {"ハ", "パ", false},  // a voiced kana is another character
        {"ﾊ", "ﾊﾟｿｺﾝ", false},
        {"せみなー", "セミナー", false},  // hiragana and katakana differ
        {"ababc", "abababc", true},
        {"aab", "aaab", true},
        {"abd", "abcabd", true},
        {"x", "", false},
        {"", "anything", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Finds(c.query, c.text), c.found) << c.query << " in " << c.text;
}

TEST(TextMatcher, NeverMatchesAcrossCharacterHalves) {
    // ア is 83 41 ('A' as its trail byte), ソ is 83 5C ('\'), 表示 is 95 5C 8E A6.
    EXPECT_FALSE(TextMatcher("a").Matches(SjisFromUtf8("ア")));
    EXPECT_FALSE(TextMatcher("A").Matches(SjisFromUtf8("アイ")));
    EXPECT_FALSE(TextMatcher("\\").Matches(SjisFromUtf8("ソ表示")));
    EXPECT_FALSE(TextMatcher("\x41\x83").Matches(SjisFromUtf8("アア")));
    EXPECT_FALSE(TextMatcher("\\\x8E").Matches(SjisFromUtf8("表示")));
    EXPECT_TRUE(TextMatcher("\\").Matches(SjisFromUtf8("ア\\")));
    // After a long run of bytes that may lead (亜 is 88 9F), the pairs still count from the run's start.
    std::string run;
    for (int i = 0; i < 10; ++i) run += SjisFromUtf8("亜");
    EXPECT_TRUE(TextMatcher("a").Matches(run + "A"));
    EXPECT_FALSE(TextMatcher("a").Matches("\x9F" + run + "A"));
    EXPECT_FALSE(TextMatcher("a").Matches(run + SjisFromUtf8("ア")));
    EXPECT_TRUE(TextMatcher(SjisFromUtf8("ア")).Matches("x" + run + SjisFromUtf8("ア")));
    EXPECT_FALSE(TextMatcher(SjisFromUtf8("ア")).Matches("x\x9F" + run + SjisFromUtf8("ア")));
    // A lead byte at the very end stands alone.
    EXPECT_EQ(FoldForSearch("a\x83"), (std::u16string{u'a', 0x83}));
    EXPECT_EQ(FoldForSearch(SjisFromUtf8("Ｂｶﾞ゛")), (std::u16string{u'b', 0x834B, 0x814A}));
}

TEST(TextMatcher, AgreesWithSearchingTheFoldedUnits) {
    // Random texts and queries over characters that fold, combine or hide
    // ASCII in their trail byte; Matches must agree with a plain search of
    // FoldForSearch's units.
    const std::vector<std::string> alphabet = {
        "a", "A", "z", SjisFromUtf8("ａ"), SjisFromUtf8("Ａ"), SjisFromUtf8("ア"), SjisFromUtf8("ソ"),
        SjisFromUtf8("カ"), SjisFromUtf8("ガ"), SjisFromUtf8("ｶ"), SjisFromUtf8("ﾊ"), SjisFromUtf8("ﾞ"),
        SjisFromUtf8("ﾟ"), SjisFromUtf8("゛"), SjisFromUtf8("゜"), SjisFromUtf8("は"), SjisFromUtf8("表"),
        SjisFromUtf8("亜"), "\\", "1", SjisFromUtf8("１"),
        "\x83" /* a lead byte that takes the next byte as its trail */};
    std::mt19937 random(7);
    const auto make = [&](std::size_t most) {
        std::string text;
        for (std::size_t n = random() % (most + 1); n > 0; --n) {
            text += alphabet[random() % alphabet.size()];
        }
        return text;
    };
    int found = 0;
    for (int round = 0; round < 20000; ++round) {
        const std::string query = make(3), text = make(round % 10 == 0 ? 60 : 12);
        const std::u16string q = FoldForSearch(query);
        const bool expected = !q.empty() && FoldForSearch(text).find(q) != std::u16string::npos;
        ASSERT_EQ(TextMatcher(query).Matches(text), expected) << round;
        found += expected ? 1 : 0;
    }
    EXPECT_GT(found, 1000);  // the texts do hold matches
}

TEST(FindMails, FieldsBodyAndUnreadableMails) {
    TempFolder folder("search_fields");
    folder.Write("a.qib", Mail("\"Alice\" <alice@example.jp>", "Report", "nothing here\r\n"));
    folder.Write("b.qib", Mail("\"Bob\" <bob@example.com>", "Lunch", "see the REPORT\r\nbye\r\n"));
    folder.Write("c.qib", Mail("\"Carol\" <report@example.org>", "Hello", "\r\n"));
    folder.Write("d.qib", Mail("\"Report Desk\" <desk@example.jp>", "Hi", "x\r\n"));
    std::filesystem::create_directory(folder.path() / "e.qib");
    ASSERT_EQ(::mkfifo((folder.path() / "f.qib").c_str(), 0600), 0);  // never read as an empty mail
    MailScan scan = ScanMailFolder(folder.dir(), 15);
    SortByName(scan.table);  // Report Desk, Carol, Bob, Alice, then the unreadable rows (empty names)
    ASSERT_EQ(scan.table.size(), 6u);

    MailQuery q;
    q.text = "report";
    EXPECT_EQ(Rows(FindMails(scan.table, q).matches), (std::vector<std::size_t>{0, 1, 3}));
    q.fromName = q.fromAddress = false;
    EXPECT_EQ(Rows(FindMails(scan.table, q).matches), (std::vector<std::size_t>{3}));
    q.subject = false;
    EXPECT_TRUE(Rows(FindMails(scan.table, q).matches).empty());  // no field at all
    q.body = true;
    MailSearchResult r = FindMails(scan.table, q);
    EXPECT_EQ(Rows(r.matches), (std::vector<std::size_t>{2}));
    EXPECT_EQ(r.unreadable, (std::vector<std::size_t>{4, 5}));
    EXPECT_FALSE(r.cancelled);

    // A mail gone since the scan matches through its fields only, and the rest goes on.
    std::filesystem::remove(folder.path() / "b.qib");
    q.fromName = true;
    r = FindMails(scan.table, q);
    EXPECT_EQ(Rows(r.matches), (std::vector<std::size_t>{0}));
    EXPECT_EQ(r.unreadable, (std::vector<std::size_t>{2, 4, 5}));

    q.text.clear();
    EXPECT_TRUE(Rows(FindMails(scan.table, q).matches).empty());
    // A match lies within one body line.
    folder.Write("b.qib", Mail("\"Bob\" <bob@example.com>", "Lunch", "see the REPORT\r\nbye\r\n"));
    q.fromName = false;
    for (const auto& [text, found] : {std::pair{"report\nbye", false}, std::pair{"the report", true}}) {
        q.text = text;
        EXPECT_EQ(Rows(FindMails(scan.table, q).matches).size(), found ? 1u : 0u) << text;
        EXPECT_EQ(FindMailsInFolder(folder.dir(), q).table.size(), found ? 1u : 0u) << text;
    }
}

TEST(FindMails, SameResultOnAnyThreadCountAndCancel) {
    TempFolder folder("search_threads");
    for (int i = 0; i < 300; ++i) {
        const std::string n = std::to_string(i);
        std::string body = "line " + n + "\r\n";
        if (i % 7 == 0) body += SjisFromUtf8("ｾﾐﾅｰのご案内\r\n");
        folder.Write("m" + n + ".qib", Mail("\"N" + n + "\" <n" + n + "@example.jp>", "S" + n, body));
    }
    const MailScan scan = ScanMailFolder(folder.dir(), 15);
    MailQuery q;
    q.text = SjisFromUtf8("セミナー");
    q.body = true;
    const MailSearchResult one = FindMails(scan.table, q, {}, 1);
    std::size_t expected = 0;
    for (const THedderData& row : scan.table) {
        const int i = std::stoi(std::string(std::string_view(row.Subject())).substr(2));
        expected += i % 7 == 0 ? 1 : 0;
    }
    EXPECT_EQ(Rows(one.matches).size(), expected);
    for (unsigned threads : {2u, 3u, 8u}) {
        std::size_t calls = 0, last = 0;
        const MailSearchResult r = FindMails(
            scan.table, q,
            [&](std::size_t done) {
                // The first report comes before any row, the others as rows are done.
                if (calls++ == 0) EXPECT_EQ(done, 0u);
                else EXPECT_GT(done, last);
                EXPECT_LE(done, scan.table.size());
                last = done;
                return true;
            },
            threads);
        EXPECT_EQ(r.matches, one.matches) << threads;
        EXPECT_FALSE(r.cancelled);
        EXPECT_GE(calls, 1u);
    }

    // Straight from the folder: the same mails, as the scan's rows.
    const FolderSearchResult direct = FindMailsInFolder(folder.dir(), q, {}, 3);
    ASSERT_EQ(direct.table.size(), expected);
    EXPECT_TRUE(direct.failedEntries.empty());
    for (const THedderData& row : direct.table) {
        const THedderData& scanned = scan.table[static_cast<std::size_t>(row.Index)];
        EXPECT_TRUE(one.matches[static_cast<std::size_t>(row.Index)]);
        EXPECT_EQ(std::string_view(row.FilePath), std::string_view(scanned.FilePath));
        EXPECT_EQ(MailListRowText(row), MailListRowText(scanned));
    }

    // Cancelled at the first report: the search stops early and says so.
    for (unsigned threads : {1u, 2u}) {
        std::size_t calls = 0;
        const MailSearchResult r = FindMails(
            scan.table, q,
            [&](std::size_t) {
                ++calls;
                return false;
            },
            threads);
        // The first report comes before any row, whichever thread is quicker.
        EXPECT_EQ(calls, 1u);
        EXPECT_TRUE(r.cancelled);
        EXPECT_TRUE(Rows(r.matches).empty());
    }
}
