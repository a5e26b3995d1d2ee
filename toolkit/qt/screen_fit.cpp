#include "screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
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

// Places the window again once the window manager has framed it. The frame
// is known only after the window is mapped, and no event of the widget tells
// when: it is looked at for a short while.
void RefitWhenFramed(QWidget& window, QSize design) {
    auto* timer = new QTimer(&window);
    timer->setInterval(25);
    QObject::connect(timer, &QTimer::timeout, &window, [timer, &window, design, tries = 0]() mutable {
        const QMargins frame = FrameOf(window);
        // A window manager frames a window at once; later moves are the user's.
        if (!frame.isNull() || ++tries >= 80) {
            timer->stop();
            timer->deleteLater();
            if (!frame.isNull()) Place(window, design, frame);
        }
    });
    timer->start();
}

}  // namespace

QRect FitIntoArea(QSize design, QSize minimum, const QRect& area, const QMargins& frame) {
    if (area.isEmpty()) return QRect(QPoint(0, 0), design.expandedTo(minimum));
    int width = 0;
    int height = 0;
    const int x = FitOne(design.width(), minimum.width(), area.left(), area.width(), frame.left(), frame.right(), &width);
    const int y = FitOne(design.height(), minimum.height(), area.top(), area.height(), frame.top(), frame.bottom(), &height);
    return {x, y, width, height};
}

void PlaceInScreen(QWidget& window, QSize design) {
    const QMargins frame = FrameOf(window);
    Place(window, design, frame);
    if (frame.isNull()) RefitWhenFramed(window, design);
}

}  // namespace toolkit
