#include "hint_tracker.h"

#include <QApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QMenu>
#include <QAction>
#include <QWidget>

namespace toolkit {
namespace {

// The hint of what lies at local, a point of widget: its innermost child there, else itself.
QString HintUnder(const QWidget& widget, const QPoint& local) {
    const QWidget* under = widget.childAt(local);
    return HintTracker::HintOf(under != nullptr ? under : &widget);
}

}  // namespace

HintTracker::HintTracker(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

HintTracker::~HintTracker() {
    if (qApp) qApp->removeEventFilter(this);
}

QString HintTracker::HintOf(const QWidget* widget) {
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (!widget->statusTip().isEmpty()) return widget->statusTip();
        if (widget->isWindow()) break;
    }
    return {};
}

QString HintTracker::HintAt(const QWidget& window, const QPoint& global) {
    const QPoint local = window.mapFromGlobal(global);
    return window.rect().contains(local) ? HintUnder(window, local) : QString();
}

void HintTracker::SetCurrentHint(const QString& hint) {
    if (hint == hint_) return;
    hint_ = hint;
    emit hintChanged(hint_);
}

void HintTracker::TrackMenu(QMenu* menu) {
    connect(menu, &QMenu::hovered, this, [this](QAction* action) { SetCurrentHint(action->statusTip()); });
}

bool HintTracker::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Enter:
            // Each widget from the window inwards is entered in turn: each gives
            // the innermost one's hint, so the label does not pass through the others.
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && !qobject_cast<QMenu*>(widget)) {
                const auto* enter = dynamic_cast<const QEnterEvent*>(event);
                SetCurrentHint(enter ? HintUnder(*widget, enter->position().toPoint()) : HintOf(widget));
            }
            break;
        case QEvent::Leave:
            // Back to the container; a sibling's Enter, if any, follows.
            if (auto* widget = qobject_cast<QWidget*>(watched);
                widget && !widget->isWindow() && !qobject_cast<QMenu*>(widget))
                SetCurrentHint(HintOf(widget->parentWidget()));
            break;
        case QEvent::StatusTip:
        case QEvent::ToolTip:
            return true;  // hints show only in the program's own label
        default:
            break;
    }
    return false;
}

}  // namespace toolkit
