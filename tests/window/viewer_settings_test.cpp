/*
 * Writes the viewer's choices to an ini file and reads them back, then checks the raw bytes of
 * such a file. The first test starts from a path whose folder and file do not exist yet, so
 * reading must give empty results and writing must create both. The second starts from a file that
 * already holds another section and expects it to stay in front, unchanged.
 */
#include "viewer_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "temp_folder.h"

namespace {

// Binary mode passes line ends through as they stand, which the byte comparison needs.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ViewerSettings, ChoicesSurviveBesideThePrintersSectionInAFolderMadeForThem) {
    TempFolder temp("viewer_settings");
    const std::string ini = (temp.path() / "config" / "print.ini").string();
    EXPECT_EQ(ReadLastFolder(ini), "");
    EXPECT_FALSE(ReadPrinterChoice(ini));

    WriteLastFolder(ini, "/home/ユーザー/メール");
    WritePrinterChoice(ini, {false, "PDF"});
    EXPECT_EQ(ReadLastFolder(ini), "/home/ユーザー/メール");
    EXPECT_EQ(ReadPrinterChoice(ini), (PrinterChoice{false, "PDF"}));
    // A queue named PDF is not the PDF file output.
    WritePrinterChoice(ini, {true, {}});
    EXPECT_EQ(ReadPrinterChoice(ini), (PrinterChoice{true, {}}));
    WritePrinterChoice(ini, {false, "office"});
    EXPECT_EQ(ReadPrinterChoice(ini), (PrinterChoice{false, "office"}));
}

TEST(ViewerSettings, OtherSectionsStayByteForByte) {
    TempFolder temp("viewer_settings_keep");
    const std::string printer = "; mine\r\n[StringsPrinter1]\r\nProperty1=0A0B\r\n";
    temp.Write("print.ini", printer);
    const std::string ini = (temp.path() / "print.ini").string();
    WriteLastFolder(ini, "/tmp/mails");
    const std::string text = ReadAll(ini);
    EXPECT_EQ(text.substr(0, printer.size()), printer);
    EXPECT_NE(text.find("[Viewer]\r\nLastFolder=/tmp/mails"), std::string::npos);
}

}  // namespace
