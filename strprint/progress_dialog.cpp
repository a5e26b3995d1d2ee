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

TFormStrProgress::TFormStrProgress(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("TStringsPrinter"));
    toolkit::SetFixedDialogFrame(*this, 373, 91);
    setFont(toolkit::DesignFont("ＭＳ Ｐゴシック", 12));

    Label1 = new QLabel(QStringLiteral("Label1"), this);
    Label1->move(20, 10);
    Label1->resize(334, 16);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(20, 31, 334, 16);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    Button1 = new QPushButton(QStringLiteral("Cancel"), this);
    Button1->setGeometry(149, 59, 75, 25);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void TFormStrProgress::UpdateProgress(const std::string& caption, int total, int index) {
    // Repainting what has not changed would draw the same pixels at about
    // 0.2 ms a line: a 100,000-line job spent 20 s on it.
    if (caption != shownCaption_) {
        Label1->setText(toolkit::SjisToQString(caption));
        Label1->repaint();
        shownCaption_ = caption;
    }
    if (total == 0) {
        total = 1;
        index = 1;
    }
    const int percent = static_cast<int>(std::nearbyint(static_cast<double>(index) / total * 100.0));
    if (percent != ProgressBar1->value()) {
        ProgressBar1->setValue(percent);
        ProgressBar1->repaint();
    }
    QApplication::processEvents();
}

std::unique_ptr<TFormStrProgress> ShowProgress(const std::string& caption) {
    QWidget* modal = QApplication::activeModalWidget();
    auto dialog = std::make_unique<TFormStrProgress>(modal ? modal : QApplication::activeWindow());
    // Modal to the dialog it belongs to, so that a second Print or a close of
    // that dialog cannot start while the job runs.
    if (modal) dialog->setWindowModality(Qt::WindowModal);
    dialog->Label1->setText(toolkit::SjisToQString(caption));
    dialog->shownCaption_ = caption;
    dialog->ProgressBar1->setValue(0);
    dialog->show();
    return dialog;
}

PrintProgress ProgressDialogFor(std::function<std::string(int done, int total)> caption) {
    // Shared: a PrintProgress is copied, the dialog is not.
    auto dialog = std::make_shared<std::unique_ptr<TFormStrProgress>>();
    return [dialog, caption = std::move(caption)](int done, int total) {
        const std::string text = caption(done, total);
        if (!*dialog) *dialog = ShowProgress(text);
        (*dialog)->UpdateProgress(text, total, done);
        if (!(*dialog)->Canceled) return true;
        dialog->reset();
        return false;
    };
}
