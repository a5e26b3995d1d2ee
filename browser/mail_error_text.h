// The window's words for errors, those of reading a mail's parts included.
#pragma once

#include <exception>
#include <string>

class QWidget;

// Shift_JIS, for the error box.
std::string MailErrorText(const std::exception& error);
// The error box of a command that failed; the silent abort shows nothing.
void ShowMailErrorBox(QWidget* parent, const std::exception& error);
