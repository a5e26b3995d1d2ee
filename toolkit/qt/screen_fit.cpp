#include "screen_fit.h"

#include <QGuiApplication>
#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace toolkit {

namespace {

int FitOne(int design, int minimum, int start, int length, int before, int after, int* size) {
    *size = std::max(std::min(design, length - before - after), minimum);
    const int centred = start + before + (length - before - after - *size) / 2;
    return std::max(centred, start + before);
}

QMargins FrameOf(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

// The layout's minimum as well as one set by hand: Qt holds the window to both.
QSize MinimumOf(const QWidget& window) { return window.minimumSize().expandedTo(window.minimumSizeHint()); }

QRect AreaOf(const QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// A top level window's position is its frame's: the window manager keeps the
// client area where the frame leaves it.
void Place(QWidget& window, QSize design, const QMargins& frame) {
    const QRect client = FitIntoArea(design, MinimumOf(window), AreaOf(window), frame);
    window.resize(client.size());
    window.move(client.topLeft() - QPoint(frame.left(), frame.top()));
}

// Before the window manager has framed the window its frame is not known:
// room for a title bar is kept above it all the same, so that the title bar
// is on the screen however late the frame comes.
QMargins GuessedFrame(const QWidget& window) {
    const int titleBar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    const int border = window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    return {border, titleBar + border, border, border};
}

// Places the window again when the window manager frames it: the frame is
// known only after the window is mapped, and the manager then moves or
// resizes the window, or shows it again. Once framed, moves are the user's.
class FrameWatch : public QObject {
public:
    FrameWatch(QWidget& window, QSize design, FrameSource frame)
        : QObject(&window), window_(window), design_(design), frame_(std::move(frame)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == &window_ && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show ||
                                    type == QEvent::Expose || type == QEvent::WindowStateChange)) {
            const QMargins frame = frame_(window_);
            if (!frame.isNull()) {
                window_.removeEventFilter(this);
                deleteLater();
                Place(window_, design_, frame);
            }
        }
        return false;
    }

private:
    QWidget& window_;
    QSize design_;
    FrameSource frame_;
};

}  // namespace

QRect FitIntoArea(QSize design, QSize minimum, const QRect& area, const QMargins& frame) {
    if (area.isEmpty()) return QRect(QPoint(0, 0), design.expandedTo(minimum));
    int width = 0;
    int height = 0;
    const int x = FitOne(design.width(), minimum.width(), area.left(), area.width(), frame.left(), frame.right(), &width);
    const int y = FitOne(design.height(), minimum.height(), area.top(), area.height(), frame.top(), frame.bottom(), &height);
    return {x, y, width, height};
}

void PlaceInScreen(QWidget& window, QSize design, const FrameSource& frameOf) {
    const FrameSource source = frameOf ? frameOf : FrameSource(FrameOf);
    const QMargins frame = source(window);
    if (!frame.isNull()) {
        Place(window, design, frame);
        return;
    }
    Place(window, design, GuessedFrame(window));
    new FrameWatch(window, design, source);
}

}  // namespace toolkit
