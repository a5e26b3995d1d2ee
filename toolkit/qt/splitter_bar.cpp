/*
 * Turns a left-button drag into a series of horizontal steps: a press records the pointer's
 * position, each move emits the difference from the last one, and the release ends it.
 */
#include "splitter_bar.h"

#include <QMouseEvent>

namespace toolkit {

SplitterBar::SplitterBar(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::SplitHCursor);
    setAttribute(Qt::WA_StyledBackground, false);
}

void SplitterBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    // Global coordinates, so the steps stay right when the bar itself moves.
    lastX_ = static_cast<int>(event->globalPosition().x());
}

void SplitterBar::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    const int x = static_cast<int>(event->globalPosition().x());
    if (x != lastX_) emit dragged(x - lastX_);
    lastX_ = x;
}

void SplitterBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragging_ = false;
}

}  // namespace toolkit
