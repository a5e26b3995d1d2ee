/*
 * Follows the print settings from print.ini into the window and back: loading at the first show,
 * saving after OK, and what happens with damaged, marked, oversized or read-only files. A test
 * usually prepares the file, shows the window and looks at the printer's properties, then prints
 * with AnswerDialog in the dialog's place and looks at the bytes on disk. The show must come
 * before any check of loaded values, since that is when the file is read. Column counts tell the
 * sources apart: 1 is the design value, 2 comes from the dialog's OK and 3 from a file stored
 * beforehand.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "settings_location.h"
#include "sjis_unicode.h"
#include "store_ini.h"
#include "string_list.h"
#include "strings_printer.h"
#include "window_test_support.h"

using namespace window_test;

namespace {

// Stands in for the settings dialog: the user sets 2 columns and ends with ok.
void AnswerDialog(MainWindow& form, bool ok, int* calls, TStringsPrinterHeaderAlign* seenAlign = nullptr) {
    // The pointers are copied into the hook, so the variables behind them must outlive the last
    // print command. A second call for the same form replaces the hook and thereby the answer.
    form.Uses().runPrintDialog = [=](TStringsPrinter* printer, const toolkit::StringList*) {
        ++*calls;
        // Noted before the column count changes, and on Cancel as well, so a test can see whether
        // the page defaults were applied ahead of the dialog.
        if (seenAlign) *seenAlign = printer->HeaderAlign();
        if (ok) printer->SetColumnCount(2);
        return ok;
    };
}

// Binary mode keeps CR LF as stored, which the byte comparisons rely on. A file that cannot be
// opened yields an empty string.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Stores settings of three columns, centred header, in the file; returns its bytes.
std::string StoreThreeColumns(const std::string& ini) {
    // Section and property names match those the window reads, so a form on the same folder picks
    // these settings up.
    TStringsPrinter stored("StringsPrinter1");
    stored.SetColumnCount(3);
    stored.SetHeaderAlign(haCenter);
    SaveComponentToIni(stored, ini, "StringsPrinter1", "Property");
    return ReadBytes(ini);
}

// The message texts are Shift_JIS, so the UTF-8 text is converted before the search.
bool Contains(const std::string& text, const char* utf8) {
    return text.find(toolkit::SjisFromUtf8(utf8)) != std::string::npos;
}

}  // namespace

// A folder without mails makes the window close on its first show, and the settings must be loaded
// before it does.
TEST(PrintSettingsFile, ReadAtTheFirstShowEvenWithoutMails) {
    TempFolder folder("ini_nomail");
    TStringsPrinter stored("StringsPrinter1");
    stored.SetColumnCount(3);
    stored.SetHeader("%F");
    SaveComponentToIni(stored, folder.dir() + "print.ini", "StringsPrinter1", "Property");

    MessageLog log;
    MainWindow form(folder.dir());
    // The precondition of the test: if the window stayed open, the checks below would say nothing
    // about this case.
    ASSERT_TRUE(form.ClosesOnShow());
    form.show();  // the first show loads, then closes for want of mails
    EXPECT_EQ(form.StringsPrinter().ColumnCount(), 3);
    EXPECT_EQ(form.StringsPrinter().Header(), "%F");
    EXPECT_FALSE(form.isVisible());
}

// Goes through Cancel, then OK, then a second window on the same folder. The counter is shared by
// both windows, hence 3 dialogs at the end.
TEST(PrintSettingsFile, OkSavesCancelDoesNotAndTheNextPrintKeepsTheSavedSettings) {
    TempFolder folder("ini_save");
    WriteFolder(folder);
    const std::filesystem::path ini = folder.path() / "print.ini";
    MessageLog log;
    MainWindow form(folder.dir());
    form.show();
    int calls = 0;

    AnswerDialog(form, false, &calls);
    PrintMailsAction(form)->trigger();
    EXPECT_FALSE(std::filesystem::exists(ini));

    AnswerDialog(form, true, &calls);
    PrintMailsAction(form)->trigger();
    ASSERT_TRUE(std::filesystem::exists(ini));

    // The saved settings come back in a new window; the defaults are not applied again.
    MainWindow again(folder.dir());
    again.show();
    EXPECT_EQ(again.StringsPrinter().ColumnCount(), 2);
    // The page defaults would turn this to haRight before the dialog sees it. Seeing haLeft shows
    // that the saved file kept them away.
    again.StringsPrinter().SetHeaderAlign(haLeft);
    // Starts with a value the test does not expect, so a hook that never ran cannot pass for
    // haLeft.
    TStringsPrinterHeaderAlign seen = haNone;
    AnswerDialog(again, false, &calls, &seen);
    PrintMailsAction(again)->trigger();
    EXPECT_EQ(seen, haLeft);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(log.messages.empty());
}

TEST(PrintSettingsFile, ADamagedFileIsReportedInJapaneseNamingTheFileAndTheProgramGoesOn) {
    // The start shared with the longer case, 36 bytes at two hex digits each. The 14 bytes added
    // there make 50, the position named in its message.
    const std::string head = "545046300F54537472696E67735072696E7465720F537472696E67735072696E74657231";
    const struct {
        std::string data;
        int columns;  // what the printer has after the load
        const char* box;  // the box's text after the file's name (UTF-8)
    } cases[] = {
        // The name ends early: nothing applied, the design settings stay.
        {"5450463000", 1, "\" を読めません (5 バイト目、コンポーネント名の途中でデータが終わっています)。既定の設定で続けます。"},
        // ColumnCount 3 is read, then the data stops: it stays applied.
        {head + "0B436F6C756D6E436F756E740203", 3,
         "\" を読めません (50 バイト目でデータが終わっています)。読めた設定までを使って続けます。"},
    };
    // Each case gets its own folder, log and window, so exactly one message is due in each.
    for (const auto& c : cases) {
        TempFolder folder("ini_damaged");
        WriteFolder(folder);
        folder.Write("print.ini", "[StringsPrinter1]\r\nProperty_c=1\r\nProperty_d0=" + c.data + "\r\n");
        MessageLog log;
        MainWindow form(folder.dir());
        form.show();
        ASSERT_EQ(log.messages.size(), 1u);
        EXPECT_EQ(log.messages[0].text, toolkit::SjisFromUtf8("印刷設定 \"" + form.SettingsPath() + c.box));
        EXPECT_EQ(form.SettingsPath(), folder.dir() + "print.ini");
        EXPECT_TRUE(form.isVisible());
        // Shows how much of the data was applied: 1 when reading stopped before any property, 3
        // when the column count had been read by then.
        EXPECT_EQ(form.StringsPrinter().ColumnCount(), c.columns);
    }
}

TEST(PrintSettingsFile, AByteOrderMarkBeforeTheSettingsIsReadAndKept) {
    TempFolder folder("ini_bom_window");
    WriteFolder(folder);
    const std::string ini = folder.dir() + "print.ini";
    // The argument is built first: StoreThreeColumns writes the file and returns its bytes, then
    // Write puts the same bytes back with the mark in front.
    folder.Write("print.ini", "\xEF\xBB\xBF" + StoreThreeColumns(ini));

    MessageLog log;
    MainWindow form(folder.dir());
    form.show();
    EXPECT_EQ(form.StringsPrinter().ColumnCount(), 3);
    int calls = 0;
    // OK changes the columns to 2, which makes the window write the file again. The mark has to
    // survive that.
    AnswerDialog(form, true, &calls);
    PrintMailsAction(form)->trigger();
    const std::string after = ReadBytes(ini);
    EXPECT_EQ(after.rfind("\xEF\xBB\xBF[StringsPrinter1]\r\n", 0), 0u) << after;
    // The mark takes 3 bytes, so the first section starts at index 3. Searching from 4 skips it,
    // and a hit would mean that the save had missed the marked section and added another.
    EXPECT_EQ(after.find("[StringsPrinter1]", 4), std::string::npos) << "a second section";
    EXPECT_TRUE(log.messages.empty());
}

TEST(PrintSettingsFile, AFileTooLargeIsReportedOnceAndNeverReplaced) {
    TempFolder folder("ini_large_window");
    WriteFolder(folder);
    const std::string ini = folder.dir() + "print.ini";
    StoreThreeColumns(ini);
    // 64 << 20 is 67108864, and the one byte more gives the 67108865 in the message.
    const std::uintmax_t size = (64 << 20) + 1;
    // The valid settings stay at the front, so it is the size alone that keeps them from being
    // read. The column count of 1 below, not 3, confirms it.
    std::filesystem::resize_file(ini, size);  // sparse, the settings in front

    MessageLog log;
    MainWindow form(folder.dir());
    form.show();
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].text, toolkit::SjisFromUtf8("印刷設定 \"" + ini +
                                                          "\" が大きすぎます (67108865 バイト)。既定の設定で続けます。"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.StringsPrinter().ColumnCount(), 1);

    // OK cannot keep the settings in it: the write error, and the file stays.
    int calls = 0;
    AnswerDialog(form, true, &calls);
    PrintMailsAction(form)->trigger();
    // One message more than after the show: the write error. The complaint about the size is not
    // repeated.
    ASSERT_EQ(log.messages.size(), 2u);
    EXPECT_TRUE(Contains(log.messages[1].text, ("\"" + ini + "\" に書き込めません").c_str())) << log.messages[1].text;
    EXPECT_EQ(std::filesystem::file_size(ini), size);
}

// The settings beside the program are read but never written. The first OK puts a copy in the
// user's folder, and later windows read that one.
TEST(PrintSettingsFile, AReadOnlyPortableFolderLendsItsSettingsToTheUsersCopy) {
    TempFolder folder("ini_readonly_portable");
    WriteFolder(folder);
    folder.Write("qibv.txt", "read me\r\n");
    const std::string beside = folder.dir() + "print.ini";
    // The [Notes] section belongs to nobody's settings. It is there to show that the user's copy
    // takes over the whole file and not just the printer's part.
    folder.Write("print.ini", StoreThreeColumns(beside) + "\r\n[Notes]\r\nmine=1\r\n");
    const std::string besideBefore = ReadBytes(beside);
    TempFolder config("ini_readonly_config");
    // The test does not create the qibv folder, so saving must cope with its absence.
    const std::string user = config.dir() + "qibv/print.ini";
    // Called once for each window, since the answer may change: the user's file does not exist the
    // first time and does the second. The callback says false to whatever path it is asked about,
    // which plays the read-only folder.
    const auto locate = [&] {
        return LocateAppFiles(folder.dir(), config.dir() + "qibv", "", [](const std::string&) { return false; });
    };

    MessageLog log;
    {
        MainWindow form(folder.dir(), locate());
        form.show();
        EXPECT_EQ(form.StringsPrinter().ColumnCount(), 3);
        int calls = 0;
        AnswerDialog(form, false, &calls);
        PrintMailsAction(form)->trigger();  // the settings beside the program are no first start
        // The defaults would have moved the header to the right. It stays centred because stored
        // settings were found, even though they lie beside the program.
        EXPECT_EQ(form.StringsPrinter().HeaderAlign(), haCenter);
        AnswerDialog(form, true, &calls);
        PrintMailsAction(form)->trigger();
    }
    EXPECT_EQ(ReadBytes(beside), besideBefore);
    // The user's copy holds everything the file beside the program held.
    EXPECT_NE(ReadBytes(user).find("\r\n[Notes]\r\nmine=1\r\n"), std::string::npos);

    MainWindow again(folder.dir(), locate());
    again.show();
    // 2 is the value saved by OK and 3 the one still beside the program, so this tells which of
    // the two files was read.
    EXPECT_EQ(again.StringsPrinter().ColumnCount(), 2);
    EXPECT_TRUE(log.messages.empty());
}
