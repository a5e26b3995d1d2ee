// The window's print button on a long mail, then the dialog's Print and the
// progress dialog's Cancel, each clicked through the X server as a user does.
// Runs under tests/support/under_xvfb.sh; skipped elsewhere.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "../strprint/print_test_support.h"
#include "print_settings_dialog.h"
#include "print_settings_dialog_probe.h"
#include "progress_dialog.h"
#include "progress_dialog_probe.h"
#include "real_click.h"
#include "window_test_support.h"

using namespace window_test;

// Cancelling the progress must lead back to the open settings dialog, with no job begun and no
// settings stored.
TEST(RealClick, CancelAfterThePrintCommandKeepsTheDialogOpenAndPrintsNothing) {
    const std::string why = real_click::Unavailable();
    if (!why.empty()) {
        // Where real clicks are required, a missing X server is a failure. Elsewhere the test is
        // skipped.
        if (real_click::Required()) FAIL() << why;
        GTEST_SKIP() << why;
    }
    TempFolder folder("real_click_print");
    std::string body;
    // 20000 lines keep the work going long enough for the progress dialog to be seen and clicked.
    for (int i = 0; i < 20000; ++i) body += "line " + std::to_string(i) + " of a long report\r\n";
    folder.Write("long.qib", Mail("Long", "alice", "1 Jan 2003 00:00:00 +0900", body));
    FakePrinter printer;
    MessageLog log;
    MainWindow form(folder.dir());
    form.Uses().printer = &printer;
    form.show();

    int step = 0;
    bool busy = false, openAfterCancel = false;
    QEventLoop done;
    QElapsedTimer clock;
    clock.start();
    QTimer watch;
    // The timer drives the test as a sequence of steps, because the print command and both dialogs
    // hold up the code that started them. It also fires inside their event loops. A tick whose
    // window is not there yet does nothing, and the next one looks again.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Waiting for a window or clicking can let events through, and with them another tick.
        // That one must not act on a half-finished step.
        if (busy) return;
        busy = true;
        auto* dialog = dynamic_cast<PrintSettingsDialog*>(QApplication::activeModalWidget());
        auto* progress = real_click::ShownWindow<PrintProgressDialog>();
        if (step == 0 && real_click::WaitShown(&form)) {
            step = 1;
            real_click::Click(PrintButton(form));
        } else if (step == 1 && dialog && real_click::WaitShown(dialog)) {
            step = 2;
            real_click::Click(PrintSettingsDialogProbe::PrintButton(*dialog));
        } else if (step == 2 && progress && real_click::WaitShown(progress)) {
            step = 3;
            real_click::Click(PrintProgressDialogProbe::CancelButton(*progress));
        } else if (step == 3 && !progress) {
            step = 4;
            openAfterCancel = dialog != nullptr;
            if (dialog) dialog->reject();
        } else if (step == 4 && !QApplication::activeModalWidget()) {
            done.quit();
        }
        // After two minutes the test closes what is open and leaves the loop. If that happens
        // before the last step, the check on step fails.
        if (clock.elapsed() > 120000) {  // never hang
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
            done.quit();
        }
        busy = false;
    });
    watch.start(20);
    done.exec();

    EXPECT_EQ(step, 4);
    EXPECT_TRUE(openAfterCancel);
    // Print was clicked, yet the printer never saw the start of a job.
    EXPECT_EQ(printer.begun, 0);
    EXPECT_FALSE(std::filesystem::exists(form.SettingsPath()));  // nothing saved without OK
    EXPECT_TRUE(log.messages.empty());
}
