// The window's print settings in print.ini, byte for byte, and what a user's
// own file keeps around them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "command.h"
#include "main_print_job.h"
#include "qibtool.h"
#include "sjis_unicode.h"
#include "store_ini.h"
#include "strings_printer.h"
#include "temp_folder.h"

namespace {

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The golden file: the window's printer before its first save (design, default page
// settings, FileName "/x/folder", at 40, 432), 553 stream bytes in 18 lines.
const std::filesystem::path kGolden = std::filesystem::path(QIB_SAMPLES_DIR) / ".." / "tests" / "strprint" / "golden" / "print.ini";

void MakeWindowPrinter(TStringsPrinter& p) {
    ApplyMainPrinterDesign(p);
    ApplyDefaultPageSettings(p);
    p.SetFileName("/x/folder");
}

struct Result {
    int code;
    std::string out, err;
};

Result RunQibtool(std::vector<std::string> args) {
    static const bool registered =
        (qibtool::RegisterCommand(qibtool::SettingsCommand), qibtool::RegisterCommand(qibtool::PrintCommand), true);
    (void)registered;
    std::istringstream in;
    std::ostringstream out, err;
    const int code = qibtool::Run(args, in, out, err);
    return {code, out.str(), err.str()};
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
    LoadComponentFromIni(loaded, kGolden.string(), "StringsPrinter1", "Property");
    SaveComponentToIni(loaded, folder.dir() + "again.ini", "StringsPrinter1", "Property");
    EXPECT_EQ(ReadBytes(folder.dir() + "again.ini"), ReadBytes(kGolden));
}

TEST(PrintIni, AUsersOwnFileKeepsEverythingButOurKeys) {
    TempFolder folder("ini_keep");
    const std::string before =
        "; my printer notes\r\n[Other]\r\nkey=value\r\n\r\n[StringsPrinter1]\r\nProperty_c=30\r\nProperty_d29=00\r\n"
        "Comment=kept\r\n[Last]\r\nx=1\r\n";
    folder.Write("print.ini", before);
    TStringsPrinter p("StringsPrinter1");
    MakeWindowPrinter(p);
    SaveComponentToIni(p, folder.dir() + "print.ini", "StringsPrinter1", "Property");
    const std::string after = ReadBytes(folder.path() / "print.ini");
    EXPECT_EQ(after.substr(0, 50), before.substr(0, 50));  // comment, [Other] and its key, untouched
    EXPECT_NE(after.find("Comment=kept\r\n"), std::string::npos);
    EXPECT_NE(after.find("[Last]\r\nx=1\r\n"), std::string::npos);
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
    EXPECT_EQ(r.out.substr(0, 42), "Name = StringsPrinter1\nColumnCount = 2\nCol");
    EXPECT_NE(r.out.find("\nHeader = 受信箱 %p\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nFont.Style = [fsBold, fsItalic]\n"), std::string::npos);
    EXPECT_NE(r.out.find("\nHeaderAlign = haRight\n"), std::string::npos);
    EXPECT_NE(r.out.find("\nTop = 432\n"), std::string::npos);

    folder.Write("bad.ini", "[StringsPrinter1]\r\nProperty_c=1\r\nProperty_d0=5450463000\r\n");
    r = RunQibtool({"settings", folder.dir() + "bad.ini"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("bad.ini"), std::string::npos) << r.err;
    folder.Write("none.ini", "[Other]\r\nx=1\r\n");
    EXPECT_EQ(RunQibtool({"settings", folder.dir() + "none.ini"}).code, 1);
    EXPECT_EQ(RunQibtool({"settings"}).code, 2);
}

TEST(PrintIni, AByteOrderMarkBeforeTheSectionIsReadAndKept) {
    TempFolder folder("ini_bom_tool");
    const std::string ini = folder.dir() + "print.ini";
    const std::string bom = "\xEF\xBB\xBF";
    folder.Write("print.ini", bom + ReadBytes(kGolden) + "[Viewer]\r\nLastFolder=/x\r\n");

    const Result r = RunQibtool({"settings", ini});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\nHeaderAlign = haRight\n"), std::string::npos) << r.out;

    TStringsPrinter p("StringsPrinter1");
    LoadComponentFromIni(p, ini, "StringsPrinter1", "Property");
    EXPECT_EQ(p.FileName(), "/x/folder");
    p.SetColumnCount(2);
    SaveComponentToIni(p, ini, "StringsPrinter1", "Property");
    const std::string after = ReadBytes(ini);
    EXPECT_EQ(after.rfind(bom + "[StringsPrinter1]\r\nProperty_c=18\r\n", 0), 0u);
    EXPECT_EQ(after.find("[StringsPrinter1]", bom.size() + 1), std::string::npos) << "a second section";
    EXPECT_NE(after.find("\r\n[Viewer]\r\nLastFolder=/x\r\n"), std::string::npos);
}

TEST(QibtoolSettings, AFileTooLargeToBeSettingsIsAnError) {
    TempFolder folder("ini_large_tool");
    const std::string ini = folder.dir() + "print.ini";
    folder.Write("print.ini", ReadBytes(kGolden));
    std::filesystem::resize_file(ini, (64 << 20) + 1);  // sparse, the settings in front
    folder.Write("a.txt", "a\r\n");
    const std::string message = ini + " is too large (67108865 bytes)\n";

    Result r = RunQibtool({"settings", ini});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "qibtool: " + message);
    r = RunQibtool({"print", folder.dir() + "a.txt", "--pdf", folder.dir() + "a.pdf", "--settings", ini});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "qibtool: " + message);
    EXPECT_FALSE(std::filesystem::exists(folder.dir() + "a.pdf"));
}
