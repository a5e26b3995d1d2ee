// qibtool print, run in-process as the program runs it.
#include <gtest/gtest.h>

#include <QProcess>
#include <fstream>
#include <sstream>

#include "command.h"
#include "main_print_job.h"
#include "qibtool.h"
#include "sjis_unicode.h"
#include "store_ini.h"
#include "strings_printer.h"
#include "temp_folder.h"

namespace {

struct Result {
    int code;
    std::string err;
};

Result Print(std::vector<std::string> args) {
    // The static's initializer runs at the first call only, so the command is registered once
    // however many tests call Print. The comma operator drops what RegisterCommand yields and
    // gives the flag its value.
    static const bool registered = (qibtool::RegisterCommand(qibtool::PrintCommand), true);
    (void)registered;
    // The command name goes in front here, so the tests list only what follows it. The output
    // stream is captured but not handed back; only the exit code and the error text are.
    args.insert(args.begin(), "print");
    std::istringstream in;
    std::ostringstream out, err;
    const int code = qibtool::Run(args, in, out, err);
    return {code, err.str()};
}

std::string PdfText(const std::filesystem::path& pdf, int* pages) {
    QProcess info;
    info.start("pdfinfo", {QString::fromStdString(pdf.string())});
    // When pdfinfo cannot be started there is no output, the loop below finds no "Pages:" line and
    // the count stays -1. The tests take a negative count as a reason to skip.
    info.waitForFinished();
    *pages = -1;
    // "Pages:" is six characters long, so mid(6) leaves the padded number, which is trimmed before
    // it is converted.
    for (const QString& line : QString::fromLocal8Bit(info.readAllStandardOutput()).split('\n'))
        if (line.startsWith("Pages:")) *pages = line.mid(6).trimmed().toInt();
    QProcess text;
    // The final "-" sends the text to standard output instead of a file, and -layout keeps words
    // in their places on the page.
    text.start("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
    text.waitForFinished();
    return text.readAllStandardOutput().toStdString();
}

}  // namespace

TEST(QibtoolPrint, MailAndTextToPdf) {
    TempFolder folder("qibtool_print");
    // The first body line is written in Shift_JIS, while pdftotext's output is compared as UTF-8.
    // Finding the line there shows that the text was converted on its way into the PDF.
    folder.Write("m.qib", "From: \"Taro\" <taro@example.jp>\r\nSubject: Hello\r\nDate: Tue, 15 Apr 2003 18:00:00 +0900\r\n\r\n" +
                              toolkit::SjisFromUtf8("本文の一行目\r\n") + "second line\r\n");
    std::string text;
    for (int i = 1; i <= 120; ++i) text += "text line " + std::to_string(i) + "\r\n";
    folder.Write("notes.txt", text);
    const auto pdf = folder.path() / "out.pdf";

    const Result r = Print({(folder.path() / "m.qib").string(), (folder.path() / "notes.txt").string(), "--pdf",
                            pdf.string(), "--line-numbers", "--size", "12"});
    ASSERT_EQ(r.code, 0) << r.err;
    int pages = 0;
    const std::string extracted = PdfText(pdf, &pages);
    // The skip comes after the exit code check, so the print run itself is still tested on a
    // machine without pdfinfo.
    if (pages < 0) GTEST_SKIP() << "pdfinfo is not installed";
    EXPECT_EQ(pages, 3);
    const std::string folderName = folder.path().string();
    // The notes have only 120 lines, so the line number 129 can appear only when numbering runs on
    // from the mail into the second file.
    for (const std::string& expected : {std::string("( 1 )"), std::string("( 3 )"), std::string("Hello"),
                                        std::string("2003/04/15 18:00:00"), std::string("本文の一行目"),
                                        std::string("text line 120"), std::string("129:"), folderName})
        EXPECT_NE(extracted.find(expected), std::string::npos) << expected;
}

TEST(QibtoolPrint, JapaneseFolderNameInTheHeader) {
    // The header's %f shows the folder as it is named, not its UTF-8 bytes read as Shift_JIS.
    TempFolder folder("qibtool_print_japanese");
    const std::filesystem::path mails = folder.path() / std::filesystem::path(u8"受信箱の写し");
    std::filesystem::create_directories(mails);
    // Binary mode keeps the CRLF line ends exactly as written on every platform.
    std::ofstream(mails / "m.qib", std::ios::binary) << "From: a@example.jp\r\nSubject: Hi\r\n\r\nbody\r\n";
    const auto pdf = folder.path() / "out.pdf";
    const Result r = Print({(mails / "m.qib").string(), "--pdf", pdf.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    int pages = 0;
    const std::string extracted = PdfText(pdf, &pages);
    if (pages < 0) GTEST_SKIP() << "pdfinfo is not installed";
    EXPECT_NE(extracted.find(mails.string()), std::string::npos) << extracted;
}

TEST(QibtoolPrint, ErrorsAndUsage) {
    TempFolder folder("qibtool_print_errors");
    folder.Write("a.txt", "a\r\n");
    const std::string a = (folder.path() / "a.txt").string();
    const std::string pdf = (folder.path() / "o.pdf").string();
    // Exit code 1 goes with a well-formed command that fails while running, and 2 with arguments
    // that are refused with the usage text. The message needs to be only a part of the error
    // output.
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string message;
    } cases[] = {
        {{a, "--printer", "NoSuchQueue"}, 1, "no printer named 'NoSuchQueue'"},
        {{(folder.path() / "missing.txt").string(), "--pdf", pdf}, 1, "missing.txt"},
        {{a, "--pdf", (folder.path() / "no" / "dir.pdf").string()}, 1, "dir.pdf"},
        {{a, "--pdf", pdf, "--columns", "3", "--line-numbers", "--size", "200"}, 1, "No room for text"},
        {{a}, 2, "usage: qibtool print"},
        {{"--pdf", pdf}, 2, "usage"},
        {{a, "--pdf", pdf, "--printer", "PDF"}, 2, "usage"},
        {{a, "--pdf", pdf, "--columns", "x"}, 2, "usage"},
        {{a, "--pdf", pdf, "--bogus"}, 2, "usage"},
    };
    for (const auto& c : cases) {
        const Result r = Print(c.args);
        EXPECT_EQ(r.code, c.code) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST(QibtoolPrint, AStoredFontHeightOfNoUsableSizePrintsInRangeAndSaysSoOnce) {
    TempFolder folder("qibtool_print_height");
    folder.Write("a.txt", "readable text\r\n");
    // Zero is raised to 1 point and both extremes are cut to 200. INT32_MIN is the awkward one, as
    // its positive value does not fit in an int32_t. The height -13 is usable and must give no
    // warning.
    const struct {
        int32_t height;
        const char* warning;
    } cases[] = {
        {0, "qibtool: font height 0 is out of range; printing at 1 point\n"},
        {INT32_MAX, "qibtool: font height 2147483647 is out of range; printing at 200 points\n"},
        {INT32_MIN, "qibtool: font height -2147483648 is out of range; printing at 200 points\n"},
        {-13, ""},
    };
    for (const auto& c : cases) {
        const std::string ini = folder.dir() + "print.ini";
        TStringsPrinter stored("StringsPrinter1");
        ApplyMainPrinterDesign(stored);
        stored.Font().Height = c.height;
        // The settings file is made by the component's own saving code, so the odd height reaches
        // the command through --settings just as a stored one would.
        SaveComponentToIni(stored, ini, "StringsPrinter1", "Property");
        const auto pdf = folder.path() / "out.pdf";
        // The rounds share one PDF path. Without this removal the file of the round before would
        // satisfy the exists check below.
        std::filesystem::remove(pdf);
        const Result r = Print({folder.dir() + "a.txt", "--pdf", pdf.string(), "--settings", ini});
        EXPECT_EQ(r.code, 0) << c.height << ' ' << r.err;
        // The whole error text is compared, not searched, so a repeated warning or any other
        // message fails the test.
        EXPECT_EQ(r.err, c.warning) << c.height;
        EXPECT_TRUE(std::filesystem::exists(pdf)) << c.height;
    }
}
