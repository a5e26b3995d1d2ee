// A user's click through the X server (xdotool): unlike QTest's clicks it
// meets Qt's modal blocking as a real mouse does. Only on an X display, as
// tests/support/under_xvfb.sh runs the tests named RealClick*.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <string>

namespace real_click {

// Why real clicks cannot run here; empty when they can.
inline std::string Unavailable() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) return "not on an X display";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) return "xdotool is not installed";
    return {};
}

// Under under_xvfb.sh a missing display is a failure, not a skip.
inline bool Required() { return std::getenv("QIB_REAL_CLICKS") != nullptr; }

// The visible window of class W, if any.
template <class W>
W* ShownWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<W*>(w); window && window->isVisible()) return window;
    return nullptr;
}

// Runs events until the widget's window is on the screen and settled.
inline bool WaitShown(QWidget* widget, int ms = 10000) {
    QElapsedTimer timer;
    timer.start();
    QWindow* window = nullptr;
    while (timer.elapsed() < ms) {
        window = widget->window()->windowHandle();
        if (window && window->isExposed()) break;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    if (!window || !window->isExposed()) return false;
    // The window manager may still move it into place.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 200) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return true;
}

// Moves the pointer to the widget's centre and clicks the left button there.
inline bool Click(QWidget* widget) {
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                              QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")}) == 0;
}

}  // namespace real_click
