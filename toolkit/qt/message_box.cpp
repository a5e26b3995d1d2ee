#include "message_box.h"

#include <QApplication>
#include <QMessageBox>

#include "errors.h"
#include "qt_text.h"

namespace toolkit {
namespace {
MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}
}  // namespace

void ShowMessageBox(QWidget* parent, const std::string& caption, const std::string& text, MessageKind kind) {
    if (Hook()) {
        Hook()(kind, caption, text);
        return;
    }
    QMessageBox box(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::Information,
                    SjisToQString(caption), SjisToQString(text), QMessageBox::Ok, parent);
    box.exec();
}

void ShowErrorBox(QWidget* parent, const std::exception& error) {
    if (dynamic_cast<const Abort*>(&error)) return;  // the silent abort shows nothing
    // Error messages carry file names in the system's own encoding.
    const QString message = QString::fromLocal8Bit(error.what());
    if (Hook()) {
        Hook()(MessageKind::Error, QStringToSjis(QApplication::applicationDisplayName()), QStringToSjis(message));
        return;
    }
    QMessageBox::critical(parent, QApplication::applicationDisplayName(), message);
}

ScopedMessageBoxHook::ScopedMessageBoxHook(MessageBoxHook hook) : previous_(std::move(Hook())) {
    Hook() = std::move(hook);
}

ScopedMessageBoxHook::~ScopedMessageBoxHook() { Hook() = std::move(previous_); }

}  // namespace toolkit
