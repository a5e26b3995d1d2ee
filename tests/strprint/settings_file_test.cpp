// The window's print settings in print.ini, byte for byte, and what a user's
// own file keeps around them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "command.h"
#include "hex_stream.h"
#include "main_print_job.h"
#include "qibtool.h"
#include "sjis_unicode.h"
#include "store_ini.h"
#include "strings_printer.h"
#include "temp_folder.h"

namespace {

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Binary mode keeps each CR LF as it is on disk, which the comparisons byte for byte need. A
    // file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The golden file: the window's printer before its first save (design, default page
// settings, FileName "/x/folder", at 40, 432), 553 stream bytes in 18 lines.
const std::filesystem::path kGolden = std::filesystem::path(QIB_SAMPLES_DIR) / ".." / "tests" / "strprint" / "golden" / "print.ini";

// Saved unchanged, this printer must give the golden file, so a change to these calls or to the
// defaults behind them shows up there.
void MakeWindowPrinter(TStringsPrinter& p) {
    ApplyMainPrinterDesign(p);
    ApplyDefaultPageSettings(p);
    p.SetFileName("/x/folder");
}

// In these tests the code is 0 on success, 1 when a file cannot be used and 2 when the file
// argument is left out.
struct Result {
    int code;
    std::string out, err;
};

// Runs the tool inside the test process, with empty input and with output and errors caught as
// strings. The static makes the commands register once, however many tests call this.
Result RunQibtool(std::vector<std::string> args) {
    static const bool registered =
        (qibtool::RegisterCommand(qibtool::SettingsCommand), qibtool::RegisterCommand(qibtool::PrintCommand), true);
    (void)registered;
    std::istringstream in;
    std::ostringstream out, err;
    const int code = qibtool::Run(args, in, out, err);
    return {code, out.str(), err.str()};
}

// A length byte and then the text: "ColumnCount" becomes 11 and its 11 characters. One byte holds
// the length, so the text may have at most 255 bytes.
std::string Short(std::string_view text) { return static_cast<char>(text.size()) + std::string(text); }

// Stores a printer's stream whose entries are given as bytes.
void WriteStream(const std::string& ini, const std::string& name, const std::string& entries) {
    TMemoryStream stream;
    // The order is signature, class name, component name, entries. The two zero bytes close the
    // list of properties and the list of child components.
    stream.Write("TPF0" + Short("TStringsPrinter") + Short(name) + entries + std::string(2, '\0'));
    // Writing leaves the position at the end, so the stream is rewound for the save to start at
    // its first byte.
    stream.SetPosition(0);
    SaveStreamToIni(stream, ini, "StringsPrinter1", "Property");
}

}  // namespace

TEST(PrintIni, TheWindowsPrinterGivesTheGoldenFile) {
    TempFolder folder("ini_golden");
    const std::string ini = folder.dir() + "print.ini";
    TStringsPrinter p("StringsPrinter1");
    MakeWindowPrinter(p);
    SaveComponentToIni(p, ini, "StringsPrinter1", "Property");
    EXPECT_EQ(ReadBytes(ini), ReadBytes(kGolden));

    // And the golden file loads back into the same settings.
    TStringsPrinter loaded("StringsPrinter1");
    // Loading and saving again must give the same bytes, so a property that is written but not
    // read back, or read back changed, is caught here if its golden value is not the default.
    LoadComponentFromIni(loaded, kGolden.string(), "StringsPrinter1", "Property");
    SaveComponentToIni(loaded, folder.dir() + "again.ini", "StringsPrinter1", "Property");
    EXPECT_EQ(ReadBytes(folder.dir() + "again.ini"), ReadBytes(kGolden));
}

TEST(PrintIni, AUsersOwnFileKeepsEverythingButOurKeys) {
    TempFolder folder("ini_keep");
    // The section starts with a save of 30 lines, d0 to d29, of which only the last is present,
    // next to a key that is not ours.
    const std::string before =
        "; my printer notes\r\n[Other]\r\nkey=value\r\n\r\n[StringsPrinter1]\r\nProperty_c=30\r\nProperty_d29=00\r\n"
        "Comment=kept\r\n[Last]\r\nx=1\r\n";
    folder.Write("print.ini", before);
    TStringsPrinter p("StringsPrinter1");
    MakeWindowPrinter(p);
    SaveComponentToIni(p, folder.dir() + "print.ini", "StringsPrinter1", "Property");
    const std::string after = ReadBytes(folder.path() / "print.ini");
    // The first 42 bytes are the note, [Other], its key and the blank line (20 + 9 + 11 + 2). The
    // other 8 reach into "[Strings", so the section must also stay where it was.
    EXPECT_EQ(after.substr(0, 50), before.substr(0, 50));  // comment, [Other] and its key, untouched
    // This key stands inside our own section, so the save may replace only its own keys there, not
    // the section as a whole.
    EXPECT_NE(after.find("Comment=kept\r\n"), std::string::npos);
    EXPECT_NE(after.find("[Last]\r\nx=1\r\n"), std::string::npos);
    // The new count is 18, so the data keys run from d0 to d17 and d29 would be a leftover.
    EXPECT_NE(after.find("Property_c=18\r\n"), std::string::npos);
    EXPECT_EQ(after.find("Property_d29"), std::string::npos);  // a stale key of a longer save is gone
}

TEST(QibtoolSettings, ShowsTheStoredSettingsOrTheReadError) {
    TempFolder folder("ini_qibtool");
    TStringsPrinter p("StringsPrinter1");
    MakeWindowPrinter(p);
    p.SetColumnCount(2);
    p.SetHeader(toolkit::SjisFromUtf8("受信箱 %p"));
    p.Font().Style = toolkit::fsBold | toolkit::fsItalic;
    SaveComponentToIni(p, folder.dir() + "print.ini", "StringsPrinter1", "Property");

    Result r = RunQibtool({"settings", folder.dir() + "print.ini"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The 42 characters cover the first two lines whole (23 + 16) and three letters of the next,
    // which fixes the order of the listing.
    EXPECT_EQ(r.out.substr(0, 42), "Name = StringsPrinter1\nColumnCount = 2\nCol");
    // The header was set as Shift_JIS, but the tool prints UTF-8, so it is compared with the plain
    // literal.
    EXPECT_NE(r.out.find("\nHeader = 受信箱 %p\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nFont.Style = [fsBold, fsItalic]\n"), std::string::npos);
    EXPECT_NE(r.out.find("\nHeaderAlign = haRight\n"), std::string::npos);
    EXPECT_NE(r.out.find("\nTop = 432\n"), std::string::npos);

    // The section, count and data key are all present, so the failure comes from reading the
    // stream itself; the error must name the file.
    folder.Write("bad.ini", "[StringsPrinter1]\r\nProperty_c=1\r\nProperty_d0=5450463000\r\n");
    r = RunQibtool({"settings", folder.dir() + "bad.ini"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("bad.ini"), std::string::npos) << r.err;
    folder.Write("none.ini", "[Other]\r\nx=1\r\n");
    EXPECT_EQ(RunQibtool({"settings", folder.dir() + "none.ini"}).code, 1);
    // A missing argument is a usage error with its own code, apart from the 1 of a file that
    // cannot be used.
    EXPECT_EQ(RunQibtool({"settings"}).code, 2);
}

TEST(PrintIni, AByteOrderMarkBeforeTheSectionIsReadAndKept) {
    TempFolder folder("ini_bom_tool");
    const std::string ini = folder.dir() + "print.ini";
    const std::string bom = "\xEF\xBB\xBF";
    // The mark stands directly before the section's bracket. A reader that took it as part of the
    // line would not find the section, and a save would then add a second one.
    folder.Write("print.ini", bom + ReadBytes(kGolden) + "[Viewer]\r\nLastFolder=/x\r\n");

    const Result r = RunQibtool({"settings", ini});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\nHeaderAlign = haRight\n"), std::string::npos) << r.out;

    TStringsPrinter p("StringsPrinter1");
    LoadComponentFromIni(p, ini, "StringsPrinter1", "Property");
    EXPECT_EQ(p.FileName(), "/x/folder");
    // A changed value makes the second save differ from what was loaded; the stream still fits in
    // 18 lines.
    p.SetColumnCount(2);
    SaveComponentToIni(p, ini, "StringsPrinter1", "Property");
    const std::string after = ReadBytes(ini);
    // rfind() with position 0 matches only at the start, so the mark must still come first with
    // the section right behind it.
    EXPECT_EQ(after.rfind(bom + "[StringsPrinter1]\r\nProperty_c=18\r\n", 0), 0u);
    // The first section begins at offset 3, after the mark; searching from offset 4 can find only
    // another one.
    EXPECT_EQ(after.find("[StringsPrinter1]", bom.size() + 1), std::string::npos) << "a second section";
    EXPECT_NE(after.find("\r\n[Viewer]\r\nLastFolder=/x\r\n"), std::string::npos);
}

TEST(QibtoolSettings, AFileTooLargeToBeSettingsIsAnError) {
    TempFolder folder("ini_large_tool");
    const std::string ini = folder.dir() + "print.ini";
    folder.Write("print.ini", ReadBytes(kGolden));
    // 64 << 20 is 67108864, so the file is one byte longer than 64 MiB. It still begins with valid
    // settings, so only its size can be the reason to refuse it.
    std::filesystem::resize_file(ini, (64 << 20) + 1);  // sparse, the settings in front
    folder.Write("a.txt", "a\r\n");
    const std::string message = ini + " is too large (67108865 bytes)\n";

    Result r = RunQibtool({"settings", ini});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "qibtool: " + message);
    // Printing must refuse the same file with the same message, before any PDF is created.
    r = RunQibtool({"print", folder.dir() + "a.txt", "--pdf", folder.dir() + "a.pdf", "--settings", ini});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "qibtool: " + message);
    EXPECT_FALSE(std::filesystem::exists(folder.dir() + "a.pdf"));
}

TEST(QibtoolSettings, AFileThatCannotBeUsedIsAnErrorWithItsReasonAndNothingIsPrinted) {
    TempFolder folder("ini_unusable");
    folder.Write("a.txt", "a\r\n");
    const std::string pdf = folder.dir() + "out.pdf";
    const std::string stream = "545046300F54537472696E67735072696E746572";
    std::filesystem::create_directory(folder.path() / "folder.ini");
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so the file
    // type has to be found out before a plain open or the test would hang.
    ASSERT_EQ(::mkfifo((folder.path() / "fifo.ini").c_str(), 0600), 0);
    folder.Write("empty.ini", "");
    folder.Write("other.ini", "[Other]\r\nx=1\r\n");
    // This file and the next two share the same data line and differ only in the count: negative,
    // zero and not a number.
    folder.Write("minus.ini", "[StringsPrinter1]\r\nProperty_c=-1\r\nProperty_d0=" + stream + "\r\n");
    folder.Write("zero.ini", "[StringsPrinter1]\r\nProperty_c=0\r\nProperty_d0=" + stream + "\r\n");
    folder.Write("word.ini", "[StringsPrinter1]\r\nProperty_c=two\r\nProperty_d0=" + stream + "\r\n");
    // A count of 3 with no data lines at all counts as no settings, as does the empty data line of
    // the next file.
    folder.Write("nodata.ini", "[StringsPrinter1]\r\nProperty_c=3\r\n");
    folder.Write("blank.ini", "[StringsPrinter1]\r\nProperty_c=1\r\nProperty_d0=\r\n");
    folder.Write("damaged.ini", "[StringsPrinter1]\r\nProperty_c=1\r\nProperty_d0=5450463000\r\n");
    struct Case {
        std::string name;
        std::string message;  // after "qibtool: "
    } cases[] = {
        {"folder.ini", "cannot read " + folder.dir() + "folder.ini: Is a directory"},
        {"missing.ini", "cannot read " + folder.dir() + "missing.ini: No such file or directory"},
        {"fifo.ini", "cannot read " + folder.dir() + "fifo.ini: not a regular file"},
        {"empty.ini", folder.dir() + "empty.ini holds no print settings"},
        {"other.ini", folder.dir() + "other.ini holds no print settings"},
        {"minus.ini", folder.dir() + "minus.ini holds no print settings"},
        {"zero.ini", folder.dir() + "zero.ini holds no print settings"},
        {"word.ini", folder.dir() + "word.ini holds no print settings"},
        {"nodata.ini", folder.dir() + "nodata.ini holds no print settings"},
        {"blank.ini", folder.dir() + "blank.ini holds no print settings"},
        {"damaged.ini", folder.dir() + "damaged.ini: Invalid settings stream: the stream ends inside the component "
                                       "name at byte 5"},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    if (::geteuid() != 0) {  // root reads any file
        // The content is the valid golden file, so only the missing permission can make it fail.
        folder.Write("locked.ini", ReadBytes(kGolden));
        ::chmod((folder.path() / "locked.ini").c_str(), 0);
        all.push_back({"locked.ini", "cannot read " + folder.dir() + "locked.ini: Permission denied"});
    }
    // Each file goes through both commands, which must give the same message. All share one PDF
    // path, since none of them may create it.
    for (const Case& c : all) {
        const std::string ini = folder.dir() + c.name;
        Result r = RunQibtool({"settings", ini});
        EXPECT_EQ(r.code, 1) << c.name;
        EXPECT_EQ(r.err, "qibtool: " + c.message + "\n") << c.name;
        // The reason goes to the error stream alone; no partial listing may come out before it.
        EXPECT_EQ(r.out, "") << c.name;
        r = RunQibtool({"print", folder.dir() + "a.txt", "--pdf", pdf, "--settings", ini});
        EXPECT_EQ(r.code, 1) << c.name;
        EXPECT_EQ(r.err, "qibtool: " + c.message + "\n") << c.name;
        EXPECT_FALSE(std::filesystem::exists(pdf)) << c.name;
    }
}

TEST(QibtoolSettings, ShowsWhatTheViewerWouldUse) {
    TempFolder folder("ini_partial");
    // Only ColumnCount stored: the rest are the window's design settings, as the viewer has them.
    WriteStream(folder.dir() + "partial.ini", "StringsPrinter1", Short("ColumnCount") + "\x02\x02");
    Result r = RunQibtool({"settings", folder.dir() + "partial.ini"});
    ASSERT_EQ(r.code, 0) << r.err;
    // HeaderAlign is haLeft here, although the printer from MakeWindowPrinter shows haRight:
    // values missing from the stream come from the design alone. The line break put before the
    // output lets its first line match like the others.
    for (const std::string line :
         {"Name = StringsPrinter1", "ColumnCount = 2", "Font.Height = -13", "Font.Name = ＭＳ ゴシック",
          "Font.Pitch = fpFixed", "Header = %f    %y/%m/%d", "HeaderAlign = haLeft", "Footer = ( %p )",
          "MarginLeft = 20", "MarginBottom = 15", "Left = 40", "Top = 432"})
        EXPECT_NE(("\n" + r.out).find("\n" + line + "\n"), std::string::npos) << line << '\n' << r.out;

    // An empty component name still stores settings.
    WriteStream(folder.dir() + "noname.ini", "", Short("ColumnCount") + "\x02\x03");
    // The last byte of the entry is the value, so this file shows 3 where the one above showed 2.
    r = RunQibtool({"settings", folder.dir() + "noname.ini"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The empty name is shown as it is stored and not replaced by a default.
    EXPECT_TRUE(r.out.starts_with("Name = \nColumnCount = 3\n")) << r.out;
}
