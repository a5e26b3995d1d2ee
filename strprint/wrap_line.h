// Cutting one Shift_JIS line into rows that fit a measured width.
#pragma once

#include <string>
#include <string_view>

#include "canvas.h"
#include "string_list.h"

// One class digit per byte: '4' lead byte and '5' the byte after it, '1' other
// bytes from 0x21, '2' bytes up to 0x20. A lead byte at the very end still
// gives "45", one digit more than the text.
std::string CharClasses(std::string_view text);

// Appends the rows of text to rows; only the width of rect matters, and it must
// be positive (toolkit::Error otherwise, for a text that does not fit).
void WrapLine(toolkit::Canvas& canvas, std::string_view text, const toolkit::Rect& rect, bool wordBreak,
              toolkit::StringList& rows);
