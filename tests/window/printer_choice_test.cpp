// The printer the viewer remembers between starts, the name a PDF of a job is
// offered under, and the folder PDFs went to.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTimer>
#include <fstream>

#include "../strprint/print_test_support.h"
#include "print_settings_dialog.h"
#include "print_settings_dialog_probe.h"
#include "save_file_dialog.h"
#include "strings_printer.h"
#include "viewer_settings.h"
#include "window_test_support.h"

using namespace window_test;

namespace {

// A printer with the queues A and B; the test says which the system has.
struct Queues {
    // Starts on A, which is also the system's default. A test that expects another printer can
    // then see that something selected it.
    Queues() {
        printer.names = {"A", "B"};
        printer.index = 0;
        printer.defaultIndex = 0;
    }
    // The form keeps a pointer to this, so the tests declare their Queues before the window and it
    // is destroyed after it.
    FakePrinter printer;
};

std::string IniPath(const TempFolder& folder) { return folder.dir() + "print.ini"; }

}  // namespace

// A remembered queue wins if it still exists. Otherwise the default is taken, then the first
// queue, then PDF files.
TEST(PrinterChoice, TheRememberedPrinterIsSelectedAtStartOrFallsBack) {
    struct Case {
        // In the first case the default is 0 but B is expected at 1, so the name decides. In the
        // last the default is 1 but 0 is expected, so without a remembered name the current
        // printer is left alone.
        std::string viewer;  // the [Viewer] section's lines
        std::vector<std::string> queues;
        int defaultIndex;
        int index;  // -1: PDF files
    } cases[] = {
        {"Printer=B", {"A", "B"}, 0, 1},
        {"Printer=Gone", {"A", "B"}, 1, 1},   // the default queue
        {"Printer=Gone", {"A", "B"}, -1, 0},  // no default: the first
        {"Printer=Gone", {}, -1, -1},         // no queue at all: PDF files
        {"PdfOutput=1", {"A", "B"}, 0, -1},
        {"", {"A", "B"}, 1, 0},  // nothing remembered: left as the system chose
    };
    for (const Case& c : cases) {
        TempFolder folder("printer_choice_start");
        WriteFolder(folder);
        folder.Write("print.ini", "[Viewer]\n" + c.viewer + "\n");
        Queues queues;
        queues.printer.names = c.queues;
        queues.printer.defaultIndex = c.defaultIndex;
        MessageLog log;
        MainWindow form(folder.dir());
        // Must be set before the show, which is when the remembered choice is applied to the
        // printer.
        form.Uses().printer = &queues.printer;
        form.show();
        EXPECT_EQ(queues.printer.PrintsToPdfFile(), c.index < 0) << c.viewer;
        // With PDF files as the target no queue is expected, so the index is compared just for the
        // other cases.
        if (c.index >= 0) {
            EXPECT_EQ(queues.printer.PrinterIndex(), c.index) << c.viewer;
        }
        EXPECT_TRUE(log.messages.empty());
    }
}

// The choice of printer is stored on Cancel too, unlike the page settings, but only when it has
// changed.
TEST(PrinterChoice, APrinterChangedInTheDialogIsRememberedWhateverItsEnd) {
    TempFolder folder("printer_choice_save");
    WriteFolder(folder);
    Queues queues;
    MessageLog log;
    MainWindow form(folder.dir());
    form.Uses().printer = &queues.printer;
    form.show();
    std::function<void()> setup;
    // Takes setup by reference, so assigning a new action below is enough and the hook need not be
    // installed again. While setup is empty the dialog changes nothing.
    form.Uses().runPrintDialog = [&](TStringsPrinter*, const toolkit::StringList*) {
        if (setup) setup();
        return false;  // Cancel: the setup applies all the same
    };

    PrintMailsAction(form)->trigger();  // nothing changed: nothing written
    EXPECT_FALSE(std::filesystem::exists(IniPath(folder)));

    setup = [&] { queues.printer.SetPrinterIndex(1); };
    PrintMailsAction(form)->trigger();
    EXPECT_EQ(ReadPrinterChoice(IniPath(folder)), (PrinterChoice{false, "B"}));

    setup = [&] { queues.printer.UsePdfFile(); };
    PrintMailsAction(form)->trigger();
    // Choosing PDF files replaces the stored choice: the name B from the step before is gone.
    EXPECT_EQ(ReadPrinterChoice(IniPath(folder)), (PrinterChoice{true, {}}));

    // Only the viewer's section is stored: the page defaults still apply.
    TStringsPrinterHeaderAlign seen = haNone;
    form.Uses().runPrintDialog = [&](TStringsPrinter* printer, const toolkit::StringList*) {
        seen = printer->HeaderAlign();
        return false;
    };
    // By now print.ini exists, but with the viewer's section alone. Moving the header to the left
    // first makes haRight a proof that the defaults were applied.
    form.StringsPrinter().SetHeaderAlign(haLeft);
    PrintMailsAction(form)->trigger();
    EXPECT_EQ(seen, haRight);
    EXPECT_TRUE(log.messages.empty());
}

// The answer decides whether the page defaults still apply. Blank lines, the case of the section's
// name and a byte order mark do not matter, while a comment line, a further section or an empty
// file makes it false.
TEST(PrinterChoice, OnlyTheViewersSectionCountsAsNoPrinterSettings) {
    TempFolder folder("printer_choice_only_viewer");
    const std::string ini = IniPath(folder);
    struct Case {
        const char* text;
        bool onlyViewer;
    } cases[] = {
        {"[Viewer]\r\nPrinter=A\r\n", true},
        {"\r\n[viewer]\nLastFolder=/x\n\n", true},
        {"", false},
        {"[Viewer]\r\nPrinter=A\r\n[StringsPrinter1]\r\nProperty1=00\r\n", false},
        {"; note\r\n[Viewer]\r\n", false},
        {"\xEF\xBB\xBF[Viewer]\r\nPrinter=A\r\n", true},  // an editor's byte order mark
    };
    // Asked before the first Write, while the folder is still empty.
    EXPECT_FALSE(HoldsOnlyViewerSettings(ini));  // no file
    for (const Case& c : cases) {
        folder.Write("print.ini", c.text);
        EXPECT_EQ(HoldsOnlyViewerSettings(ini), c.onlyViewer) << c.text;
    }
}

// The hook records what the dialog would be offered for three jobs: the first row, two selected
// rows and the readme.
TEST(PrinterChoice, APdfIsOfferedUnderTheFirstMailsSubjectOrTheReadmesName) {
    TempFolder folder("printer_choice_names");
    WriteFolder(folder);  // date order: First, Second, Third, Fourth, Fifth
    folder.Write("qibv.txt", "read me\r\n");
    folder.Write("print.ini", "[Viewer]\nLastPdfFolder=/srv/pdf\n");
    Queues queues;
    MessageLog log;
    MainWindow form(folder.dir());
    form.Uses().printer = &queues.printer;
    form.show();
    std::vector<std::string> names;
    std::vector<std::string> folders;
    form.Uses().runPrintDialog = [&](TStringsPrinter* printer, const toolkit::StringList*) {
        names.push_back(printer->DocumentName);
        folders.push_back(printer->PdfFolder);
        // Set on the printer object that was passed in, as the dialog would after writing a PDF.
        // The window must store it although the hook returns false.
        printer->PdfFolder = folder.path().string();  // a PDF went there
        return false;
    };
    PrintMailsAction(form)->trigger();
    MailList(form)->SetItemIndex(-1);
    // Row 3 is selected before row 2, and the name still comes from "Third", the first of the two
    // in the list.
    MailList(form)->SetSelected(3, true);
    MailList(form)->SetSelected(2, true);
    PrintMailsAction(form)->trigger();
    PrintReadmeAction(form)->trigger();
    EXPECT_EQ(names, (std::vector<std::string>{" First", " Third", "qibv"}));  // subjects as the table holds them
    // Only the first job shows the folder read from print.ini. The hook has replaced it by the
    // time of the later ones.
    EXPECT_EQ(folders[0], "/srv/pdf");
    EXPECT_EQ(ReadLastPdfFolder(IniPath(folder)), folder.path().string());
    EXPECT_TRUE(log.messages.empty());
}

// Uses the real settings dialog and a real printer device. Just the question for the file name is
// answered by a hook.
TEST(PrinterChoice, WithoutAQueueThePrintCommandWritesTheChosenPdf) {
    TempFolder folder("printer_choice_pdf");
    WriteFolder(folder);
    toolkit::QtPrinterDevice device;
    // Set before the window exists, so the window finds PDF output as the starting state and has
    // no change of printer to store.
    device.UsePdfFile();
    std::vector<toolkit::SaveFileRequest> asked;
    const std::string out = (folder.path() / "saved.pdf").string();
    // Keeps the request for the checks below and answers with a path in the temporary folder, so
    // no file dialog waits for a user.
    toolkit::ScopedSaveFileDialogHook save([&](const toolkit::SaveFileRequest& request) {
        asked.push_back(request);
        return QString::fromStdString(out);
    });
    MessageLog log;
    MainWindow form(folder.dir());
    form.Uses().printer = &device;
    // The dialog prints from a working copy of its own, so the progress window is turned off here
    // and again on that copy.
    form.StringsPrinter().ShowProgressDialog = false;
    form.show();
    MailList(form)->SetItemIndex(-1);
    MailList(form)->SetSelected(1, true);
    bool clicked = false;
    // The timer has to be queued first: the trigger blocks while the dialog is open, and the click
    // comes from within its event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<PrintSettingsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        PrintSettingsDialogProbe::WorkingCopy(*dialog).ShowProgressDialog = false;
        clicked = true;
        PrintSettingsDialogProbe::PrintButton(*dialog)->click();
    });
    PrintMailsAction(form)->trigger();
    ASSERT_TRUE(clicked);
    EXPECT_TRUE(log.messages.empty()) << (log.messages.empty() ? "" : log.messages[0].text);
    ASSERT_EQ(asked.size(), 1u);
    // The subject without the space the table holds in front of it, and with the extension added.
    EXPECT_EQ(asked[0].suggestedName, QStringLiteral("Second.pdf"));
    std::ifstream pdf(out, std::ios::binary);
    std::string head(5, '\0');
    pdf.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
    // The folder of the chosen file is remembered, not the file's own path.
    EXPECT_EQ(ReadLastPdfFolder(IniPath(folder)), folder.path().string());
    EXPECT_EQ(ReadPrinterChoice(IniPath(folder)), std::nullopt);  // the printer was not changed
}
