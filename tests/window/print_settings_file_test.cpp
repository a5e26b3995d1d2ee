#include <gtest/gtest.h>

#include <QAction>
#include <filesystem>

#include "sjis_unicode.h"
#include "store_ini.h"
#include "string_list.h"
#include "strings_printer.h"
#include "window_test_support.h"

using namespace window_test;

namespace {

// Stands in for the settings dialog: the user sets 2 columns and ends with ok.
void AnswerDialog(TForm1& form, bool ok, int* calls, TStringsPrinterHeaderAlign* seenAlign = nullptr) {
    form.ExecuteStringsPrint = [=](TStringsPrinter* printer, const toolkit::StringList*) {
        ++*calls;
        if (seenAlign) *seenAlign = printer->HeaderAlign();
        if (ok) printer->SetColumnCount(2);
        return ok;
    };
}

}  // namespace

TEST(PrintSettingsFile, ReadAtTheFirstShowEvenWithoutMails) {
    TempFolder folder("ini_nomail");
    TStringsPrinter stored("StringsPrinter1");
    stored.SetColumnCount(3);
    stored.SetHeader("%F");
    SaveComponentToIni(stored, folder.dir() + "print.ini", "StringsPrinter1", "Property");

    MessageLog log;
    TForm1 form(folder.dir());
    ASSERT_TRUE(form.CloseOnShow);
    form.show();  // the first show loads, then closes for want of mails
    EXPECT_EQ(form.StringsPrinter1->ColumnCount(), 3);
    EXPECT_EQ(form.StringsPrinter1->Header(), "%F");
    EXPECT_FALSE(form.isVisible());
}

TEST(PrintSettingsFile, OkSavesCancelDoesNotAndTheNextPrintKeepsTheSavedSettings) {
    TempFolder folder("ini_save");
    WriteFolder(folder);
    const std::filesystem::path ini = folder.path() / "print.ini";
    MessageLog log;
    TForm1 form(folder.dir());
    form.show();
    int calls = 0;

    AnswerDialog(form, false, &calls);
    form.A_PrnOut->trigger();
    EXPECT_FALSE(std::filesystem::exists(ini));

    AnswerDialog(form, true, &calls);
    form.A_PrnOut->trigger();
    ASSERT_TRUE(std::filesystem::exists(ini));

    // The saved settings come back in a new window; the defaults are not applied again.
    TForm1 again(folder.dir());
    again.show();
    EXPECT_EQ(again.StringsPrinter1->ColumnCount(), 2);
    again.StringsPrinter1->SetHeaderAlign(haLeft);
    TStringsPrinterHeaderAlign seen = haNone;
    AnswerDialog(again, false, &calls, &seen);
    again.A_PrnOut->trigger();
    EXPECT_EQ(seen, haLeft);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(log.messages.empty());
}

TEST(PrintSettingsFile, ADamagedFileIsReportedInJapaneseNamingTheFileAndTheProgramGoesOn) {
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
    for (const auto& c : cases) {
        TempFolder folder("ini_damaged");
        WriteFolder(folder);
        folder.Write("print.ini", "[StringsPrinter1]\r\nProperty_c=1\r\nProperty_d0=" + c.data + "\r\n");
        MessageLog log;
        TForm1 form(folder.dir());
        form.show();
        ASSERT_EQ(log.messages.size(), 1u);
        EXPECT_EQ(log.messages[0].text, toolkit::SjisFromUtf8("印刷設定 \"" + form.IniPath + c.box));
        EXPECT_EQ(form.IniPath, folder.dir() + "print.ini");
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.StringsPrinter1->ColumnCount(), c.columns);
    }
}
