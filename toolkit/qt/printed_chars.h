// What reaches paper for a character: itself where a font can draw it in
// print, else 〓 (the geta mark Japanese print uses for a missing glyph).
#pragma once

#include <QString>

namespace toolkit {

// c itself, or U+3013 when no installed font that can print has it. Only
// characters outside code page 932 are looked at: the Japanese print fonts
// hold all of those inside it.
char32_t PrintedChar(char32_t c);
QString PrintedText(const QString& text);

}  // namespace toolkit
