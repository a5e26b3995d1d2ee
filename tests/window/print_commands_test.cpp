/*
 * Triggers the window's print actions for mails and for the readme, and checks the job and the
 * page settings that reach the settings dialog. DialogLog takes the dialog's place through the
 * form's runPrintDialog hook, so no modal window opens, and each test then compares what was
 * recorded. Most tests share one order: fill a temporary folder, build the window on it, attach
 * the log, trigger. The folder has to be filled first because the window takes its mails from it.
 * MessageLog collects the error boxes, so an empty log means that nothing was reported.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include "../strprint/print_test_support.h"
#include "errors.h"
#include "print_settings_dialog.h"
#include "sjis_unicode.h"
#include "string_list.h"
#include "strings_printer.h"
#include "translations.h"
#include "window_test_support.h"

using namespace window_test;

namespace {

std::string Sjis(const char* utf8) { return toolkit::SjisFromUtf8(utf8); }

// Stands in for the settings dialog: records each job and the settings it saw.
struct DialogLog {
    struct Call {
        std::vector<std::string> lines;
        std::string header;
        TStringsPrinterHeaderAlign headerAlign;
        int32_t marginLeft;
    };
    std::vector<Call> calls;
    // False plays Cancel, true plays OK.
    bool result = false;

    // The hook captures this, so the log must stay alive and in place while a print command can
    // still run.
    void Attach(MainWindow& form) {
        form.Uses().runPrintDialog = [this](TStringsPrinter* printer, const toolkit::StringList* lines) {
            // Copied before the margin changes below, so marginLeft is what the dialog was handed
            // and not what the user left in it.
            calls.push_back({lines->Lines(), printer->Header(), printer->HeaderAlign(), printer->MarginLeft()});
            if (result) printer->SetMarginLeft(33);  // what the user changed in the dialog
            return result;
        };
    }
};

// The subjects of the mails in a job, in job order.
std::vector<std::string> JobSubjects(const std::vector<std::string>& job) {
    // Finds the lines that begin with the subject label and takes the first word after it,
    // skipping the padding in front. In "題目:  First   " the label fills bytes 0 to 5, the word
    // starts at 7 and the next space is at 12, which gives "First". A subject of several words
    // would be cut after the first, so the test mails need one-word subjects.
    std::vector<std::string> subjects;
    const std::string prefix = Sjis("題目: ");
    for (const std::string& line : job)
        if (line.rfind(prefix, 0) == 0) {
            const std::size_t start = line.find_first_not_of(' ', prefix.size());
            subjects.push_back(line.substr(start, line.find(' ', start) - start));
        }
    return subjects;
}

}  // namespace

// Three jobs from one window: the start state, an empty selection and two selected rows. The first
// two must be equal, as an empty selection falls back to row 0.
TEST(PrintCommands, TheJobHoldsTheSelectedMailsInListOrderOrTheFirstRow) {
    TempFolder folder("print_rows");
    WriteFolder(folder);  // date order: First, Second, Third, Fourth, Fifth
    MessageLog log;
    MainWindow form(folder.dir());
    DialogLog dialog;
    dialog.Attach(form);

    PrintMailsAction(form)->trigger();  // at start: row 0, current and selected
    MailList(form)->SetItemIndex(-1);
    PrintMailsAction(form)->trigger();  // nothing selected: row 0
    // Selected in descending order on purpose: "Second" before "Fourth" in the job can then come
    // from the list order alone, not from the order of selection.
    MailList(form)->SetSelected(3, true);
    MailList(form)->SetSelected(1, true);
    PrintMailsAction(form)->trigger();

    ASSERT_EQ(dialog.calls.size(), 3u);
    EXPECT_EQ(dialog.calls[1].lines, dialog.calls[0].lines);
    // Drops the job already compared, so from here calls[0] is the one with nothing selected and
    // calls[1] the one with two rows.
    dialog.calls.erase(dialog.calls.begin());
    EXPECT_EQ(JobSubjects(dialog.calls[0].lines), (std::vector<std::string>{"First"}));
    EXPECT_EQ(dialog.calls[0].lines.size(), 7u + 1u);  // seven fixed lines and one body line
    EXPECT_EQ(dialog.calls[0].lines[5], "body one");
    // The label takes 6 bytes in Shift_JIS, two for each kanji plus the colon and the space. The
    // subject column after it is 24 wide: " First" fills 6 and 18 spaces pad the rest.
    EXPECT_EQ(dialog.calls[0].lines[2].substr(0, 6 + 24), Sjis("題目: ") + std::string(" First") + std::string(18, ' '));
    EXPECT_EQ(JobSubjects(dialog.calls[1].lines), (std::vector<std::string>{"Second", "Fourth"}));
    EXPECT_TRUE(log.messages.empty());
    EXPECT_EQ(form.StringsPrinter().FileName(), folder.path().string());
}

// The window looks at print.ini at each print command, not just at start: the file changes twice
// here while the same window stays open.
TEST(PrintCommands, DefaultPageSettingsOnlyWhileNoSettingsFileExists) {
    TempFolder folder("print_defaults");
    WriteFolder(folder);
    MessageLog log;
    MainWindow form(folder.dir());
    DialogLog dialog;
    dialog.Attach(form);
    // As designed the header is on the left; the defaults put it on the right.
    EXPECT_EQ(form.StringsPrinter().HeaderAlign(), haLeft);

    PrintMailsAction(form)->trigger();  // Cancel: the defaults stay applied
    ASSERT_EQ(dialog.calls.size(), 1u);
    EXPECT_EQ(dialog.calls[0].headerAlign, haRight);
    EXPECT_EQ(dialog.calls[0].header, "%f    %y/%m/%d");
    EXPECT_EQ(dialog.calls[0].marginLeft, 20);

    // The viewer's own choices are no print settings: the defaults still apply.
    folder.Write("print.ini", "[Viewer]\r\nLastFolder=/mails/\r\n");
    // Back to the design value, so that a header on the right can only mean the defaults were
    // applied again.
    form.StringsPrinter().SetHeaderAlign(haLeft);
    PrintMailsAction(form)->trigger();
    EXPECT_EQ(dialog.calls[1].headerAlign, haRight);

    // A [StringsPrinter1] section is enough to count as stored print settings, even with no
    // property data in it.
    folder.Write("print.ini", "[StringsPrinter1]\r\nProperty_c=0\r\n");
    form.StringsPrinter().SetHeaderAlign(haLeft);
    PrintMailsAction(form)->trigger();
    EXPECT_EQ(dialog.calls[2].headerAlign, haLeft);  // print settings stored: untouched

    // The hook now sets the margin to 33, which differs from the default of 20, so the check below
    // can tell that the change came from the dialog.
    dialog.result = true;
    PrintMailsAction(form)->trigger();
    EXPECT_EQ(form.StringsPrinter().MarginLeft(), 33);  // OK hands the dialog's settings back
}

TEST(PrintCommands, AMailOrReadmeThatCannotBeOpenedShowsTheErrorAndNoDialog) {
    TempFolder folder("print_missing");
    WriteFolder(folder);
    folder.Write("qibv.txt", "read me\r\nline two\r\n");
    MessageLog log;
    MainWindow form(folder.dir());
    DialogLog dialog;
    dialog.Attach(form);

    PrintReadmeAction(form)->trigger();
    ASSERT_EQ(dialog.calls.size(), 1u);
    EXPECT_EQ(dialog.calls[0].lines, (std::vector<std::string>{"read me", "line two"}));

    // Removed after the window has listed them, so opening fails at the print command and not at
    // start.
    std::filesystem::remove(folder.path() / "b.qib");  // row 0, "First"
    std::filesystem::remove(folder.path() / "qibv.txt");
    PrintMailsAction(form)->trigger();
    PrintReadmeAction(form)->trigger();
    // Still the one call from the readme printed above: both failed commands stopped before the
    // dialog.
    EXPECT_EQ(dialog.calls.size(), 1u);
    ASSERT_EQ(log.messages.size(), 2u);
    EXPECT_NE(log.messages[0].text.find(Sjis("b.qib\" を開けません")), std::string::npos) << log.messages[0].text;
    EXPECT_NE(log.messages[1].text.find("qibv.txt"), std::string::npos);
    EXPECT_EQ(log.messages[0].caption, Sjis("QIBビューワ"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "print.ini"));
}

TEST(PrintCommands, WithoutAReadmeThePrintCommandDoesNothing) {
    TempFolder folder("print_noreadme");
    WriteFolder(folder);
    MessageLog log;
    MainWindow form(folder.dir());
    DialogLog dialog;
    dialog.Attach(form);
    // Whether there is a readme is settled when the window is built. A file that turns up later
    // changes nothing, and the command ends without a dialog or a message.
    folder.Write("qibv.txt", "appeared after start-up\r\n");
    PrintReadmeAction(form)->trigger();
    EXPECT_TRUE(dialog.calls.empty());
    EXPECT_TRUE(log.messages.empty());
}

TEST(PrintCommands, WithoutAPrinterObjectTheDialogAbortsSilently) {
    MessageLog log;
    FakePrinter printer;
    // A null printer ends the call with Abort, the exception that stands for a silent end. The
    // error box shows nothing for it, which is why the log stays empty below.
    EXPECT_THROW(PrintSettingsDialog::ExecuteStringsPrint(nullptr, nullptr, printer), toolkit::Abort);
    toolkit::ShowErrorBox(nullptr, toolkit::Abort());
    EXPECT_TRUE(log.messages.empty());
}
