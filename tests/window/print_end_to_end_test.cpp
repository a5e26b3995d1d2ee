// The window's print command through the settings dialog's "Print" button to
// the CUPS-PDF queue that `make test` sets up. Skipped without that queue.
#include <gtest/gtest.h>

#include <QAction>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>

#include "app_printer.h"
#include "cups_queue.h"
#include "print_settings_dialog.h"
#include "print_settings_dialog_probe.h"
#include "strings_printer.h"
#include "window_test_support.h"

using namespace window_test;
using namespace cups_queue;

// Runs the whole path with nothing replaced but the user's click: selection, job, settings dialog,
// queue, and the PDF that comes out of it.
TEST(PrintEndToEnd, PrintCommandThroughTheDialogReachesThePrinter) {
    if (QPrinterInfo::printerInfo("PDF").isNull()) GTEST_SKIP() << "no CUPS queue named PDF";
    const std::string out = OutputFolder();
    if (out.empty() || !fs::is_directory(out)) GTEST_SKIP() << "no CUPS-PDF output folder";
    ASSERT_TRUE(toolkit::AppQtPrinter().SelectPrinter("PDF"));

    TempFolder folder("print_e2e");
    WriteFolder(folder);
    MessageLog log;
    MainWindow form(folder.dir());
    form.show();
    // Row 4 is selected before row 0, yet "body one" must come before "body five" in the printed
    // text.
    MailList(form)->SetSelected(4, true);
    MailList(form)->SetSelected(0, true);

    // Taken before the folder is listed and held to the end of the test, so the listing, the job
    // and the wait for its PDF all fall under it.
    QueueLock lock;
    const std::set<fs::path> before = PdfFiles(out);
    bool clicked = false;
    // Queued before the trigger, because the trigger does not return until the dialog closes. The
    // timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<PrintSettingsDialog*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves just this lambda. The clicked flag carries the failure out to the
        // test body.
        ASSERT_NE(dialog, nullptr);
        clicked = true;
        PrintSettingsDialogProbe::PrintButton(*dialog)->click();
    });
    PrintMailsAction(form)->trigger();
    ASSERT_TRUE(clicked);
    EXPECT_TRUE(log.messages.empty()) << (log.messages.empty() ? "" : log.messages[0].text);

    int pages = -1;
    const fs::path arrived = WaitForNewPdf(out, before, pages);
    // Without a file the checks on the text would read some earlier job, so the test stops here.
    ASSERT_FALSE(arrived.empty()) << "no PDF arrived in " << out;
    EXPECT_EQ(pages, 1);
    const QString text = NewestSpooledText();
    EXPECT_TRUE(text.contains(QStringLiteral("body one"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("body five")));
    EXPECT_LT(text.indexOf(QStringLiteral("body one")), text.indexOf(QStringLiteral("body five")));
    EXPECT_TRUE(text.contains(QString::fromUtf8("題目:")));
    EXPECT_TRUE(text.contains(QString::fromStdString(folder.path().string())));  // the header's %f
    EXPECT_TRUE(text.contains(QStringLiteral("( 1 )")));                        // the footer
    // Leaves the output folder as it was found.
    fs::remove(arrived);
}
