// The glyphs of the window's picture buttons, drawn as shapes at whatever size
// and scale the button asks for: sharp on every screen, and nothing to load
// (no icon theme, no image plugin) before the first paint.
#pragma once

#include <QIcon>

namespace toolkit {

// A printer: paper above, the body, and the printed sheet coming out.
QIcon PrinterGlyph();
// A cross, for a button that closes the window.
QIcon CloseGlyph();

}  // namespace toolkit
