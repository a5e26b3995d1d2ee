// The program's cursor table: cursors of our own under numbers, as the
// windows ask for them. Needs the application object.
#pragma once

#include <QCursor>

namespace toolkit {

// The open hand shown where a page can be dragged.
inline constexpr int crOpenHand = 1960;

// Puts cursor under number, replacing what was there.
void RegisterCursor(int number, const QCursor& cursor);
// The cursor under number; the default arrow for a number nobody registered.
QCursor CursorOf(int number);

// Draws the open hand (32 x 32, two colours, hot spot 15, 15) and registers it
// under crOpenHand. Runs once at program start; later calls do nothing.
void RegisterOpenHandCursor();

}  // namespace toolkit
