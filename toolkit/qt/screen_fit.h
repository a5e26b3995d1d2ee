// Top-level windows placed inside the screen's free area: centred at their
// design size where it fits, shrunk and kept on the screen where it does not
// (a large scale factor or a small screen), title bar included.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <functional>

class QWidget;

namespace toolkit {

// The client geometry for a window of the design client size inside area,
// frame being the window manager's decoration around the client area. The
// window never gets smaller than minimum; what then does not fit keeps its
// top left corner (and so its title bar) on the screen.
QRect FitIntoArea(QSize design, QSize minimum, const QRect& area, const QMargins& frame);

// The window manager's frame around a window's client area; null while unknown.
using FrameSource = std::function<QMargins(const QWidget&)>;

// Places window (top level) in its screen's available area at design size, or
// as near as the area allows, with room for a title bar while the frame is
// not known. When the window manager's frame becomes known after the window
// is shown, however late, the placement is made once more with it. frameOf:
// the window's own frame unless given.
void PlaceInScreen(QWidget& window, QSize design, const FrameSource& frameOf = {});

}  // namespace toolkit
