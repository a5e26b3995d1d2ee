// The body view's text: Unicode for the view, and the limits of what it can hold.
#pragma once

#include <QString>
#include <string>
#include <string_view>

// The view's text of a body's lines joined by LF (Shift_JIS); a CR inside a
// decoded line breaks it too. The bytes are let go as soon as they are converted.
QString BodyViewText(std::string joined);

// Whether the view can hold text without taking gigabytes.
bool FitsBodyView(std::string_view text);
