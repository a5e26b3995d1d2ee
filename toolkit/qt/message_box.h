// Message boxes with Shift_JIS texts and an OK button. Tests replace the
// box with a hook, since a modal box would block them.
#pragma once

#include <exception>
#include <functional>
#include <string>

class QString;
class QWidget;

namespace toolkit {

enum class MessageKind { Information, Error };

using MessageBoxHook = std::function<void(MessageKind kind, const std::string& caption, const std::string& text)>;

// Shows the box modally (or hands it to the hook). Caption and text are Shift_JIS.
void ShowMessageBox(QWidget* parent, const std::string& caption, const std::string& text,
                    MessageKind kind = MessageKind::Information);
// The standard error box for an error that reached the event loop, worded by
// wording (Shift_JIS); the silent abort shows nothing.
using ErrorWording = std::string (*)(const std::exception& error);
void ShowErrorBox(QWidget* parent, const std::exception& error, ErrorWording wording = nullptr);

// The application's title, which captions the error box and the help box.
QString ApplicationTitle();

// Replaces the boxes while it lives.
class ScopedMessageBoxHook {
public:
    explicit ScopedMessageBoxHook(MessageBoxHook hook);
    ~ScopedMessageBoxHook();
    ScopedMessageBoxHook(const ScopedMessageBoxHook&) = delete;
    ScopedMessageBoxHook& operator=(const ScopedMessageBoxHook&) = delete;

private:
    MessageBoxHook previous_;
};

}  // namespace toolkit
