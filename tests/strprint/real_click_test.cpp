// Cancel clicked as a user clicks it, through the X server, while the modal
// settings dialog runs: Qt hands such a click only to a window the modal one
// lets through. Runs under tests/support/under_xvfb.sh; skipped elsewhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "preview_window.h"
#include "print_settings_dialog.h"
#include "print_settings_dialog_probe.h"
#include "print_test_support.h"
#include "progress_dialog.h"
#include "progress_dialog_probe.h"
#include "qt_text.h"
#include "real_click.h"
#include "sjis_unicode.h"
#include "strings_printer.h"

namespace {

class RealClick : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string why = real_click::Unavailable();
        if (!why.empty()) {
            if (real_click::Required()) FAIL() << why;
            GTEST_SKIP() << why;
        }
        for (int i = 0; i < 20000; ++i)
            lines.Add("line " + std::to_string(i) + toolkit::SjisFromUtf8(" 長い印刷の行です。"));
    }

    struct Outcome {
        bool result = true;            // what the settings dialog ended with
        bool cancelClicked = false;
        bool openAfterCancel = false;  // the settings dialog, once the progress was gone
        int previews = 0;
    };

    // Clicks the settings dialog's button, then the progress dialog's Cancel
    // once its caption begins with stage (Shift_JIS); then ends the dialog
    // with Cancel. A preview that opens is counted and closed.
    Outcome Run(QPushButton* (*button)(const PrintSettingsDialog&), const std::string& stage,
                const char* shot = nullptr) {
        TStringsPrinter stored;
        PrintSettingsDialog dialog(printer);
        Outcome o;
        int step = 0;
        bool busy = false;
        QElapsedTimer clock;
        clock.start();
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (busy) return;
            busy = true;
            if (auto* preview = dynamic_cast<PreviewWindow*>(QApplication::activeModalWidget())) {
                ++o.previews;
                preview->close();
            }
            PrintProgressDialog* progress = real_click::ShownWindow<PrintProgressDialog>();
            if (step == 0 && dialog.isVisible() && real_click::WaitShown(&dialog)) {
                step = 1;
                real_click::Click(button(dialog));
            } else if (step == 1 && progress &&
                       toolkit::QStringToSjis(PrintProgressDialogProbe::CaptionLabel(*progress)->text())
                               .rfind(stage, 0) == 0 &&
                       real_click::WaitShown(progress)) {
                step = 2;
                o.cancelClicked = true;
                // QIB_SCREENSHOTS=DIR keeps the screen as the user sees it then.
                if (const char* dir = std::getenv("QIB_SCREENSHOTS"); dir && shot)
                    progress->screen()->grabWindow(0).save(QString::fromLocal8Bit(dir) + "/" + shot);
                real_click::Click(PrintProgressDialogProbe::CancelButton(*progress));
            } else if (step == 2 && !progress) {
                step = 3;
                o.openAfterCancel = dialog.isVisible();
                dialog.reject();
            }
            if (clock.elapsed() > 120000) dialog.reject();  // never hang
            busy = false;
        });
        watch.start(20);
        o.result = dialog.Execute(stored, &lines);
        return o;
    }

    FakePrinter printer;
    toolkit::StringList lines;
};

}  // namespace

TEST_F(RealClick, CancelWhilePrintingPagesAreBuiltKeepsTheDialogOpen) {
    const Outcome o =
        Run(&PrintSettingsDialogProbe::PrintButton, toolkit::SjisFromUtf8("印刷中"), "progress_building.png");
    EXPECT_TRUE(o.cancelClicked);
    EXPECT_TRUE(o.openAfterCancel);
    EXPECT_FALSE(o.result);
    EXPECT_EQ(printer.begun, 0);
}

TEST_F(RealClick, CancelWhilePreviewPagesAreBuiltOpensNoWindow) {
    const Outcome o = Run(&PrintSettingsDialogProbe::PreviewButton, toolkit::SjisFromUtf8("プレビューを作成中"));
    EXPECT_TRUE(o.cancelClicked);
    EXPECT_TRUE(o.openAfterCancel);
    EXPECT_EQ(o.previews, 0);
}

TEST_F(RealClick, CancelWhileSendingDropsTheJob) {
    // Sheets that take a while to send, as a real queue's do.
    printer.onNewPage = [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
    const Outcome o =
        Run(&PrintSettingsDialogProbe::PrintButton, toolkit::SjisFromUtf8("印刷中 ("), "progress_sending.png");
    EXPECT_TRUE(o.cancelClicked);
    EXPECT_TRUE(o.openAfterCancel);
    EXPECT_FALSE(o.result);
    EXPECT_EQ(printer.begun, 1);
    EXPECT_EQ(printer.aborted, 1);
    EXPECT_EQ(printer.ended, 0);
}
