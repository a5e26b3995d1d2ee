// qibtool attachments: the list of a mail's files and saving them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "run_tool.h"
#include "temp_folder.h"

namespace {

// QIB_SAMPLES_DIR is a string macro set by the build. Paths are formed as kSamples + "/name", so
// it needs no slash at its end.
const std::string kSamples = QIB_SAMPLES_DIR;

// The command lives with GMime in the helper program; here it runs in-process.
const bool kRegistered = (qibtool::RegisterCommand(qibtool::AttachmentsCommand), true);

// Reads in binary so that Shift_JIS bytes and line ends arrive unchanged. A file that cannot be
// opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(AttachmentsCommand, ListsIndexSizeTypeAndName) {
    const Result forwarded = RunTool({"attachments", kSamples + "/21_forward_rfc822.qib"});
    EXPECT_EQ(forwarded.code, 0) << forwarded.err;
    // The first row without its line break, so that the index and the type and name columns are
    // checked in the same row.
    const std::string eml = forwarded.out.substr(0, forwarded.out.find('\n'));
    EXPECT_EQ(eml.substr(0, 2), "1\t");
    EXPECT_NE(eml.find("\tmessage/rfc822\t会議の議事録.eml"), std::string::npos) << eml;
    EXPECT_NE(forwarded.out.find("\n2\t93\ttext/plain\t議事録.txt\n"), std::string::npos) << forwarded.out;

    EXPECT_EQ(RunTool({"attachments", kSamples + "/18_estimate_pdf.qib"}).out.substr(0, 2), "1\t");
    const Result sjis = RunTool({"attachments", "--sjis", kSamples + "/20_sales_excel.qib"});
    // The tab before and the line break after pin the whole name column: with --sjis the name
    // comes out as Shift_JIS bytes, not UTF-8.
    EXPECT_NE(sjis.out.find("\t\x94\x84\x8f\xe3\x8f\x57\x8c\x76_2006\x94\x4e\x8f\xe3\x8a\xfa.xlsx\n"), std::string::npos)
        << sjis.out;

    // A mail without attachments counts as a failure, exit code 1, and the reason goes to stderr
    // only, so stdout stays empty for a pipe.
    const Result none = RunTool({"attachments", kSamples + "/01_meeting.qib"});
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "qibtool: " + kSamples + "/01_meeting.qib has no attachments\n");
}

TEST(AttachmentsCommand, SavesAllOrTheGivenOnesWithoutReplacingAFile) {
    const TempFolder folder("attachments_save");
    // The folder "out" is not created here, so the command has to make it.
    const std::string out = folder.dir() + "out";
    const Result all = RunTool({"attachments", kSamples + "/21_forward_rfc822.qib", "--save", out});
    ASSERT_EQ(all.code, 0) << all.err;
    EXPECT_EQ(all.out, out + "/会議の議事録.eml\n" + out + "/議事録.txt\n");
    EXPECT_EQ(ReadFile(out + "/議事録.txt").substr(0, 2), "\x89\xef");  // 会 in Shift_JIS, as sent

    // The number after the folder picks attachment 2 alone. Its name is taken by the first run, so
    // "-2" goes in before the extension.
    const Result again = RunTool({"attachments", kSamples + "/21_forward_rfc822.qib", "--save", out, "2"});
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(again.out, out + "/議事録-2.txt\n");
    EXPECT_EQ(ReadFile(out + "/議事録-2.txt"), ReadFile(out + "/議事録.txt"));

    // Attachment 1 exists and 3 does not. Were 1 saved before 3 is checked, it would appear as
    // 会議の議事録-2.eml, because the plain name is already taken.
    const Result missing = RunTool({"attachments", kSamples + "/21_forward_rfc822.qib", "--save", out, "1", "3"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("no attachment 3 (it has 2)"), std::string::npos) << missing.err;
    EXPECT_FALSE(std::filesystem::exists(out + "/会議の議事録-2.eml"));  // nothing written before the check

    // Numbers without --save, or no mail at all, are usage errors with code 2; a mail that cannot
    // be served gives 1.
    EXPECT_EQ(RunTool({"attachments", kSamples + "/21_forward_rfc822.qib", "1"}).code, 2);
    EXPECT_EQ(RunTool({"attachments"}).code, 2);
}

TEST(AttachmentsCommand, ARefusedOrMissingMailSaysWhy) {
    const TempFolder folder("attachments_refused");
    // Each "--b" line opens one more empty part, so the loop makes 10,001 of them, one more than
    // the 10000 the message must name.
    std::string deep = "Content-Type: multipart/mixed; boundary=b\r\n\r\n";
    for (int i = 0; i < 10'001; ++i) deep += "--b\r\n\r\n";
    folder.Write("deep.qib", deep);
    const Result refused = RunTool({"attachments", folder.dir() + "deep.qib"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("deep.qib"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("10000"), std::string::npos) << refused.err;

    const Result missing = RunTool({"attachments", folder.dir() + "missing.qib"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("missing.qib"), std::string::npos);
}
