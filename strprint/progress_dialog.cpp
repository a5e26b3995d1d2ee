/*
 * Shows a long job's progress from inside the job's own loop, without a second thread. The job
 * calls the callback made by ProgressDialogFor, which opens the window on the first call, updates
 * it, lets Qt handle waiting events and then reads the cancel flag. The job must therefore report
 * often: between reports the window neither repaints nor notices a click.
 */
#include "progress_dialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <cmath>

#include "design_window.h"
#include "qt_text.h"
#include "sjis_unicode.h"
#include "toolkit_font.h"

PrintProgressDialog::PrintProgressDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("TStringsPrinter"));
    toolkit::SetFixedDialogFrame(*this, 373, 91);
    setFont(toolkit::DesignFont("ＭＳ Ｐゴシック", 12));

    captionLabel_ = new QLabel(QStringLiteral("Label1"), this);
    captionLabel_->move(20, 10);
    captionLabel_->resize(334, 16);
    progressBar_ = new QProgressBar(this);
    progressBar_->setGeometry(20, 31, 334, 16);
    progressBar_->setRange(0, 100);
    progressBar_->setValue(0);
    progressBar_->setTextVisible(false);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setGeometry(149, 59, 75, 25);
    // Only sets a flag, which stays set; the window remains until the callback sees it.
    connect(cancelButton_, &QPushButton::clicked, this, [this] { canceled_ = true; });

    // Integer halves: on an available area of 1920 x 1040 at the origin the centre is (959, 519),
    // so the window goes to (773, 474).
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void PrintProgressDialog::UpdateProgress(const std::string& caption, int total, int index) {
    // Repainting what has not changed would draw the same pixels at about
    // 0.2 ms a line: a 100,000-line job spent 20 s on it.
    if (caption != shownCaption_) {
        captionLabel_->setText(toolkit::SjisToQString(caption));
        captionLabel_->repaint();
        shownCaption_ = caption;
    }
    // An empty job counts as finished: it shows 100 % and avoids a division by zero.
    if (total == 0) {
        total = 1;
        index = 1;
    }
    // Rounds to the nearest whole percent, halves to even by default: 1 of 8 gives 12, 3 of 8
    // gives 38.
    const int percent = static_cast<int>(std::nearbyint(static_cast<double>(index) / total * 100.0));
    if (percent != progressBar_->value()) {
        progressBar_->setValue(percent);
        progressBar_->repaint();
    }
    // A click on Cancel is delivered here, so Canceled() is worth reading only after this call.
    QApplication::processEvents();
}

std::unique_ptr<PrintProgressDialog> ShowProgress(const std::string& caption) {
    QWidget* modal = QApplication::activeModalWidget();
    auto dialog = std::make_unique<PrintProgressDialog>(modal ? modal : QApplication::activeWindow());
    // Modal to the dialog it belongs to, so that a second Print or a close of
    // that dialog cannot start while the job runs.
    if (modal) dialog->setWindowModality(Qt::WindowModal);
    dialog->captionLabel_->setText(toolkit::SjisToQString(caption));
    dialog->shownCaption_ = caption;
    dialog->progressBar_->setValue(0);
    dialog->show();
    return dialog;
}

PrintProgress ProgressDialogFor(std::function<std::string(int done, int total)> caption) {
    // Shared: a PrintProgress is copied, the dialog is not.
    auto dialog = std::make_shared<std::unique_ptr<PrintProgressDialog>>();
    return [dialog, caption = std::move(caption)](int done, int total) {
        const std::string text = caption(done, total);
        if (!*dialog) *dialog = ShowProgress(text);
        (*dialog)->UpdateProgress(text, total, done);
        if (!(*dialog)->Canceled()) return true;
        dialog->reset();
        return false;
    };
}
