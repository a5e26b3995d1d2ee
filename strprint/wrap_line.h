// Cutting one Shift_JIS line into rows that fit a measured width.
#pragma once

#include <string>
#include <string_view>

#include "canvas.h"
#include "string_list.h"

// What a byte is to the wrapping, one digit each in the string CharClasses makes.
enum ByteClass : char {
    kPrintable = '1',   // a single-byte character from 0x21
    kBlank = '2',       // a single byte up to 0x20: a space or a control
    kLead = '4',        // the first byte of a double-byte character
    kCharEnd = '5',     // the last byte of a double-byte character (or of a carried pair)
    kInsidePair = '6',  // the middle bytes of a carried pair ("4665")
};

// One class per byte. A lead byte at the very end still gives "45", one
// digit more than the text.
std::string CharClasses(std::string_view text);

// Appends the rows of text to rows; only the width of rect matters, and it must
// be positive (toolkit::Error otherwise, for a text that does not fit). The
// canvas's width of a text must not shrink when whole characters are added,
// as a sum of advances does not, and once it has overflowed (negative) it
// must stay negative for longer texts: the row ends are searched on that
// basis, in time about linear in the text's length.
void WrapLine(toolkit::Canvas& canvas, std::string_view text, const toolkit::Rect& rect, bool wordBreak,
              toolkit::StringList& rows);
