/*
 * Runs the find command in-process on small mail folders and compares its output, exit code and
 * error text. Expected rows are taken from the list command on the same folder, so the tests hold
 * find to printing the rows that list prints. The flow is the same in each test: write mails,
 * capture the list if rows are compared, run find, compare. Exit code 0 means a match, 1 no match
 * or an unreadable or unusable folder entry, 2 wrong arguments.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "qibtool.h"
#include "run_tool.h"
#include "sjis_unicode.h"
#include "temp_folder.h"

namespace {

// getline drops the line break and yields nothing after the last one, so "a\nb\n" gives two
// entries and empty output gives an empty vector, which equals the expected rows of a query
// without a match.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Three mails; their list rows by date: 0 Carol, 1 山田, 2 Bob.
void WriteMails(const TempFolder& folder) {
    const auto sjis = toolkit::SjisFromUtf8;
    // Subject and body are raw Shift_JIS bytes with no charset header, while the queries below are
    // UTF-8, so a match needs a conversion.
    folder.Write("yamada.qib", "From: \"" + sjis("山田 太郎") + "\" <yamada@example.jp>\r\nSubject: " +
                                   sjis("６月のセミナー") + "\r\nDate: Tue, 15 Jan 2008 10:20:30 +0900\r\n\r\n" +
                                   sjis("会場は本社です") + "\r\n");
    folder.Write("bob.qib",
                 "From: \"Bob\" <bob@example.com>\r\nSubject: Lunch\r\nDate: 1 Feb 2009 00:00:00 GMT\r\n"
                 "Content-Transfer-Encoding: base64\r\n\r\n" +
                     std::string("TWVldCBhdCB0aGUgtsyq") + "\r\n");  // "Meet at the ｶﾌｪ"
    // "seminar" stands only in the address here, and the hyphen in the subject serves the query
    // that looks like an option.
    folder.Write("carol.qib",
                 "From: \"Carol\" <carol@seminar.example.org>\r\nSubject: Hello -0318\r\n"
                 "Date: 1 Feb 2007 00:00:00 GMT\r\n\r\nplain\r\n");
}

}  // namespace

TEST(QibtoolFind, RowsAsTheListShowsThem) {
    TempFolder folder("tool_find");
    WriteMails(folder);
    // Taken once before the loop: c.rows holds indexes into these two vectors, and both are in
    // date order.
    const std::vector<std::string> list = Lines(RunTool({"list", folder.dir()}).out);
    const std::vector<std::string> longList = Lines(RunTool({"list", folder.dir(), "--long"}).out);
    // Fatal on purpose, because the rows below are indexed without a further check.
    ASSERT_EQ(list.size(), 3u);

    struct Case {
        std::vector<std::string> args;
        std::vector<std::size_t> rows;
    };
    // The query "o" hits Carol and Bob but not row 1, whose name, subject and address hold no such
    // letter. The half-width and full-width katakana queries each meet the other width in the
    // mail.
    const Case cases[] = {
        {{"ｾﾐﾅｰ"}, {1}},                       // subject, half-width query
        {{"SEMINAR"}, {0}},                    // address, letter case
        {{"山田"}, {1}},                        // sender name
        {{"o"}, {0, 2}},                       // several, in date order
        {{"ｶﾌｪ"}, {}},                         // in a body only
        {{"カフェ", "--body"}, {2}},            // base64 body, full-width query
        {{"--body", "本社"}, {1}},
        {{"--", "-0318"}, {0}},
        {{"nowhere", "--body"}, {}},
    };
    for (const Case& c : cases) {
        for (const bool longForm : {false, true}) {
            std::vector<std::string> args{"find"};
            // Placed before the case's own words, since one case holds "--", after which a word no
            // longer counts as an option.
            if (longForm) args.push_back("--long");
            args.insert(args.end(), c.args.begin(), c.args.end());
            args.push_back(folder.dir());
            const Result r = RunTool(args);
            std::vector<std::string> expected;
            for (const std::size_t row : c.rows) expected.push_back(longForm ? longList[row] : list[row]);
            EXPECT_EQ(Lines(r.out), expected) << c.args[0];
            // No match is told by the exit code alone; stderr stays empty in both outcomes.
            EXPECT_EQ(r.code, c.rows.empty() ? 1 : 0) << c.args[0];
            EXPECT_EQ(r.err, "");
        }
    }
    // --sjis changes the output encoding only: the query "６月" is still passed as UTF-8, and the
    // row comes out as the Shift_JIS form of list[1].
    EXPECT_EQ(RunTool({"find", "Hello", folder.dir(), "--sjis"}).out, list[0] + "\n");
    EXPECT_EQ(RunTool({"find", "６月", folder.dir(), "--sjis"}).out,
              toolkit::SjisFromUtf8(list[1]) + "\n");
}

// The query is read as the mails are: a character code page 932 lacks
// (Hangul, an emoji, é) is found where a subject holds it.
TEST(QibtoolFind, AQueryBeyondTheCodePageFindsItsCharacters) {
    TempFolder folder("tool_find_world");
    folder.Write("world.qib",
                 "From: Kim <kim@example.com>\r\nSubject: =?UTF-8?B?7IOI7ZW0IOyViOuFlSDwn46JIGNhZsOp?=\r\n"
                 "Date: 1 Feb 2009 00:00:00 GMT\r\n\r\nbody\r\n");  // 새해 안녕 🎉 café
    folder.Write("other.qib", "From: Bob <bob@example.com>\r\nSubject: Lunch\r\n\r\nbody\r\n");
    const std::vector<std::string> list = Lines(RunTool({"list", folder.dir()}).out);
    ASSERT_EQ(list.size(), 2u);
    // other.qib has no Date header, so the order of the two rows is not presumed; the ASCII part
    // "caf" tells which one is the wanted mail.
    const std::size_t world = list[0].find("caf") != std::string::npos ? 0 : 1;
    for (const char* query : {"안녕", "🎉", "café", "새해 안녕"}) {
        const Result r = RunTool({"find", query, folder.dir()});
        // Comparing the whole output also shows that the Lunch mail is not matched by a character
        // lost in conversion.
        EXPECT_EQ(r.out, list[world] + "\n") << query;
        EXPECT_EQ(r.code, 0) << query;
    }
}

TEST(QibtoolFind, UnreadableMailsAndUsage) {
    TempFolder folder("tool_find_bad");
    WriteMails(folder);
    // A folder with the mail extension is picked up as a mail but cannot be read as a file.
    std::filesystem::create_directory(folder.path() / "broken.qib");
    // Bob's mail matches, yet the code is 1: an unreadable entry outweighs a match. With --body
    // the message must still come once.
    Result r = RunTool({"find", "Lunch", folder.dir(), "--body"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(Lines(r.out).size(), 1u);
    EXPECT_EQ(r.err, "qibtool: cannot read " + folder.dir() + "broken.qib: Is a directory\n");  // once

    TempFolder empty("tool_find_empty");
    r = RunTool({"find", "x", empty.dir()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "拡張子がqibのファイルがありません\n\r終了します\n");
    r = RunTool({"find", "x", (empty.path() / "none").string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("does not exist"), std::string::npos);

    // The cases in turn: no words, no folder, an empty query, a word too many, an option find does
    // not take, and a query with a hyphen but no "--" before it. Where a folder is given it
    // exists, so the 2 comes from the arguments and not from a bad folder, which gives 1.
    for (const auto& args : std::vector<std::vector<std::string>>{{"find"},
                                                                   {"find", "x"},
                                                                   {"find", "", folder.dir()},
                                                                   {"find", "x", folder.dir(), "y"},
                                                                   {"find", "x", folder.dir(), "--sort"},
                                                                   {"find", "-x", folder.dir()}})
        EXPECT_EQ(RunTool(args).code, 2) << args.size();
}
