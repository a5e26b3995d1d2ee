/*
 * Checks the show and list commands in-process: bodies, row order, both row forms, output
 * encoding, failures and terminal escaping. Each test writes its mails to a folder of its own,
 * runs the tool with string streams and compares text and exit code. Most go through the shared
 * RunTool helper; the terminal test calls Run directly because it has to set the flags that say
 * whether stdout and stderr are terminals.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "qibtool.h"
#include "run_tool.h"
#include "temp_folder.h"

namespace {

// The older mail has encoded Japanese headers and a ";" in its subject; the newer one is plain
// ASCII with an empty body. By file name the newer comes first, so order by date and order by name
// differ.
void WriteMails(const TempFolder& folder) {
    folder.Write("old.qib",
                 "From: \"=?ISO-2022-JP?B?GyRCOzNFRBsoQg==?=\" <yamada@example.jp>\r\n"
                 "Subject: =?ISO-2022-JP?B?GyRCJEgbKEI=?=;x\r\nDate: Tue, 15 Jan 2008 10:20:30 +0900\r\n\r\n"
                 "\x1B$B$\"\x1B(B\r\nline 2\r\n");
    folder.Write("new.qib",
                 "From: \"Bob\" <bob@example.com>\r\nSubject: Hello\r\nDate: 1 Feb 2009 00:00:00 GMT\r\n\r\n");
}

}  // namespace

TEST(QibtoolShow, BodyAsTheViewerShowsIt) {
    TempFolder folder("tool_show");
    WriteMails(folder);
    Result r = RunTool({"show", folder.dir() + "old.qib"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "あ\nline 2\n");
    // There is no blank line and no body, so show prints a fixed notice, expected here as
    // Shift_JIS bytes.
    folder.Write("empty.qib", "Content-Type: text/plain\r\n");
    r = RunTool({"show", folder.dir() + "empty.qib", "--sjis"});
    EXPECT_EQ(r.out, "\x96{\x95\xB6\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1\n");
    r = RunTool({"show", folder.dir() + "missing.qib"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("missing.qib"), std::string::npos);
    EXPECT_EQ(RunTool({"show"}).code, 2);
    EXPECT_EQ(RunTool({"show", "a", "b"}).code, 2);
}

TEST(QibtoolList, RowsSortedAndLongForm) {
    TempFolder folder("tool_list");
    WriteMails(folder);
    Result r = RunTool({"list", folder.dir()});
    EXPECT_EQ(r.code, 0);
    // The default order is oldest first. The ";" inside the subject is not escaped, so the short
    // form cannot be split reliably at that sign.
    EXPECT_EQ(r.out, " と;x;08/01/15;山田;yamada@example.jp\n Hello;09/02/01;Bob;bob@example.com\n");
    // This path has no separator at its end, unlike dir(), and must work alike.
    r = RunTool({"list", folder.path().string(), "--sort", "name"});
    EXPECT_EQ(r.out, " と;x;08/01/15;山田;yamada@example.jp\n Hello;09/02/01;Bob;bob@example.com\n");
    // The only order here that puts new.qib first: bob sorts before yamada, while by name and by
    // subject the Japanese text precedes the Latin.
    r = RunTool({"list", folder.dir(), "--sort", "address", "--long"});
    // Times are shown nine hours ahead of GMT: midnight GMT becomes 09:00:00, and 10:20:30 +0900
    // stays as it is.
    EXPECT_EQ(r.out,
              "new.qib\t2009/02/01 09:00:00\t Hello\tBob\tbob@example.com\n"
              "old.qib\t2008/01/15 10:20:30\t と;x\t山田\tyamada@example.jp\n");
    r = RunTool({"list", folder.dir(), "--sjis", "--sort", "subject"});
    EXPECT_EQ(r.out, " \x82\xC6;x;08/01/15;\x8E\x52\x93\x63;yamada@example.jp\n Hello;09/02/01;Bob;bob@example.com\n");
}

TEST(QibtoolList, FailuresAndUsage) {
    TempFolder folder("tool_list_bad");
    WriteMails(folder);
    std::filesystem::create_directory(folder.path() / "broken.qib");
    Result r = RunTool({"list", folder.dir()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("broken.qib"), std::string::npos);
    // Two mails plus the broken entry.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3);  // the broken row is listed empty

    TempFolder empty("tool_list_empty");
    r = RunTool({"list", empty.dir()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "拡張子がqibのファイルがありません\n\r終了します\n");

    // The folder "a" is not created: arguments are checked first, as a missing folder would give
    // 1.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"list"}, {"list", "a", "b"}, {"list", "a", "--sort"}, {"list", "a", "--sort", "size"}, {"list", "a", "-x"}})
        EXPECT_EQ(RunTool(args).code, 2);
}

// A terminal gets control characters from mails and file names as caret
// escapes; Shift_JIS bytes, TAB and line breaks pass unchanged.
TEST(QibtoolTerminal, ControlsVisibleOnlyForATerminal) {
    TempFolder folder("tool_terminal");
    // 0x82, the first byte of "あ" in Shift_JIS, lies in the range of the C1 controls, so escaping
    // by single byte values would break the character.
    folder.Write("\x1B[31m.qib",
                 "From: \"Bob\" <bob@example.com>\r\nSubject: \x82\xA0\x1B\x07\r\nDate: 1 Feb 2009 00:00:00 GMT\r\n\r\n"
                 "\x82\xA0\x01\x1F\t\x7F\r\n");
    const std::string mail = folder.dir() + "\x1B[31m.qib";
    struct Case {
        std::vector<std::string> args;
        bool terminal;
        std::string out;
    } cases[] = {
        {{"show", mail, "--sjis"}, true, "\x82\xA0^A^_\t^?\n"},
        {{"show", mail, "--sjis"}, false, "\x82\xA0\x01\x1F\t\x7F\n"},
        {{"show", mail}, true, "あ^A^_\t^?\n"},
        {{"list", folder.dir(), "--long"}, true, "^[[31m.qib\t2009/02/01 09:00:00\t あ^[^G\tBob\tbob@example.com\n"},
        {{"list", folder.dir(), "--long", "--sjis"}, false,
         "\x1B[31m.qib\t2009/02/01 09:00:00\t \x82\xA0\x1B\x07\tBob\tbob@example.com\n"},
    };
    for (const Case& c : cases) {
        std::istringstream in;
        std::ostringstream out, err;
        EXPECT_EQ(qibtool::Run(c.args, in, out, err, c.terminal), 0) << err.str();
        EXPECT_EQ(out.str(), c.out) << c.args[0] << ' ' << c.terminal;
    }
    // Names in messages on a terminal's stderr are escaped alike.
    std::filesystem::create_directory(folder.path() / "\x07.qib");
    // The unreadable entry is added only now, because the cases above expect exit code 0.
    for (const bool terminal : {true, false}) {
        std::istringstream in;
        std::ostringstream out, err;
        // The last two arguments are the terminal flags for stdout and stderr. Only the second
        // varies, which shows that messages follow their own stream.
        EXPECT_EQ(qibtool::Run({"list", folder.dir()}, in, out, err, false, terminal), 1);
        const std::string shown = folder.dir() + (terminal ? "^G" : "\x07") + ".qib: Is a directory\n";
        EXPECT_NE(err.str().find(shown), std::string::npos) << err.str();
    }
}
