#include "message_box.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include "error_text.h"
#include "errors.h"
#include "qt_text.h"

namespace toolkit {
namespace {
MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}
}  // namespace

namespace {

// One line break for each of CR LF, LF CR, LF and CR, as the platform's box shows them.
QString BoxText(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void ExecCentred(QMessageBox& box, QWidget* parent) {
    // Over a visible parent Qt centres the box itself; else on the screen.
    if (!parent || !parent->isVisible()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            box.adjustSize();
            box.move(screen->availableGeometry().center() - box.rect().center());
        }
    }
    box.exec();
}

}  // namespace

QString ApplicationTitle() { return QCoreApplication::applicationName(); }

void ShowMessageBox(QWidget* parent, const std::string& caption, const std::string& text, MessageKind kind) {
    if (Hook()) {
        Hook()(kind, caption, text);
        return;
    }
    QMessageBox box(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::Information,
                    SjisToQString(caption), BoxText(SjisToQString(text)), QMessageBox::Ok, parent);
    ExecCentred(box, parent);
}

void ShowErrorBox(QWidget* parent, const std::exception& error, ErrorWording wording) {
    if (dynamic_cast<const Abort*>(&error)) return;  // the silent abort shows nothing
    ShowMessageBox(parent, QStringToSjis(ApplicationTitle()), (wording ? wording : ErrorText)(error), MessageKind::Error);
}

ScopedMessageBoxHook::ScopedMessageBoxHook(MessageBoxHook hook) : previous_(std::move(Hook())) {
    Hook() = std::move(hook);
}

ScopedMessageBoxHook::~ScopedMessageBoxHook() { Hook() = std::move(previous_); }

}  // namespace toolkit
