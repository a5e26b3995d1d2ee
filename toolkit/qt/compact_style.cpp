/*
 * Wraps the application's style in a proxy that narrows check and radio indicators and lays out
 * and paints spin boxes itself, while the other requests go on to the base style. Painting takes
 * the button rectangles from the same subControlRect that answers the widget's own geometry
 * questions, so the arrows appear where presses are looked for. One shared style object, made on
 * first use, serves the widgets that ApplyCompactStyle is given. The application object must exist
 * before that call.
 */
#include "compact_style.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionSpinBox>
#include <QWidget>
#include <tuple>

namespace toolkit {
namespace {

class CompactStyle : public QProxyStyle {
public:
    // The base is created anew from the style's name: a QProxyStyle takes ownership of a style
    // passed to it by pointer, and the application's style has to stay with the application.
    CompactStyle() : QProxyStyle(QApplication::style()->name()) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        switch (metric) {
            case PM_IndicatorWidth:
            case PM_IndicatorHeight:
            case PM_ExclusiveIndicatorWidth:
            case PM_ExclusiveIndicatorHeight:
                return 13;
            case PM_CheckBoxLabelSpacing:
            case PM_RadioButtonLabelSpacing:
                return 3;
            default:
                return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override {
        // The cast gives null for a missing option or one of another type, so the members of spin
        // are read only after this check.
        const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option);
        if (control != CC_SpinBox || !spin) return QProxyStyle::subControlRect(control, option, sub, widget);
        const QRect r = spin->rect;
        const int frame = spin->frame ? 1 : 0;
        const int buttonWidth = 12;
        // A framed box of 60 x 21 gives buttonsLeft = 60 - 1 - 12 = 47 and half = 10. Up then
        // covers rows 1 to 9, down rows 10 to 19 and the edit columns 1 to 46, which leaves the
        // outermost pixel all round to the frame. An odd height makes the down button one row
        // taller.
        const int buttonsLeft = r.width() - frame - buttonWidth;
        const int half = r.height() / 2;
        switch (sub) {
            case SC_SpinBoxUp:
                // The coordinates count from 0, so r is expected to start at (0, 0), as a widget's
                // own rectangle does. visualRect mirrors the result inside r for right-to-left
                // layouts, which puts the buttons on the left.
                return visualRect(spin->direction, r, QRect(buttonsLeft, frame, buttonWidth, half - frame));
            case SC_SpinBoxDown:
                return visualRect(spin->direction, r, QRect(buttonsLeft, half, buttonWidth, r.height() - half - frame));
            case SC_SpinBoxEditField:
                return visualRect(spin->direction, r, QRect(frame, frame, buttonsLeft - frame, r.height() - 2 * frame));
            case SC_SpinBoxFrame:
                return r;
            default:
                return QProxyStyle::subControlRect(control, option, sub, widget);
        }
    }

    // The base style's spin box frame sits a pixel inside the box, where the
    // edit covers it, and its button outline runs past the field. Drawn here:
    // one whole frame round the box, the arrow column beside the field and
    // exactly as tall.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option);
        if (control != CC_SpinBox || !spin) return QProxyStyle::drawComplexControl(control, option, painter, widget);
        const QPalette& palette = spin->palette;
        const bool enabled = spin->state & State_Enabled;
        painter->save();
        // Antialiasing is turned off so that the one-pixel fills below keep hard edges; save and
        // restore give the caller its painter back unchanged.
        painter->setRenderHint(QPainter::Antialiasing, false);
        const QRect box = spin->rect;
        painter->fillRect(box, palette.base());
        const QRect up = subControlRect(CC_SpinBox, spin, SC_SpinBoxUp, widget);
        const QRect down = subControlRect(CC_SpinBox, spin, SC_SpinBoxDown, widget);
        // The up button stands for both: QAbstractSpinBox asks for the two together, or for
        // neither when it shows no buttons.
        if (spin->subControls & SC_SpinBoxUp) {
            const QRect column = up.united(down);
            painter->fillRect(column, palette.button());
            const QColor line = palette.window().color().darker(140);
            for (const auto& [part, sub, step] : {std::tuple{up, SC_SpinBoxUp, QAbstractSpinBox::StepUpEnabled},
                                                  std::tuple{down, SC_SpinBoxDown, QAbstractSpinBox::StepDownEnabled}}) {
                // State_Sunken belongs to the whole box; only together with activeSubControls does
                // it tell which button is held down.
                const bool pressed = (spin->activeSubControls & sub) && (spin->state & State_Sunken);
                if (pressed) painter->fillRect(part, palette.button().color().darker(115));
                QStyleOption arrow;
                arrow.rect = part.adjusted(2, 1, -2, -1);
                arrow.palette = palette;
                // An arrow is greyed when the box is disabled or when no step is left in its
                // direction, as for the up arrow at the maximum.
                arrow.state = (enabled && (spin->stepEnabled & step)) ? State_Enabled : State_None;
                if (!(arrow.state & State_Enabled)) arrow.palette.setCurrentColorGroup(QPalette::Disabled);
                // Going through proxy() lets a style wrapped round this one draw the arrow
                // instead.
                proxy()->drawPrimitive(sub == SC_SpinBoxUp ? PE_IndicatorArrowUp : PE_IndicatorArrowDown, &arrow,
                                       painter, widget);
            }
            // Lines as filled pixel rows, so they stay whole at any scale.
            const int between = spin->direction == Qt::RightToLeft ? column.right() : column.left();
            // The separator lies on the side of the column that faces the edit field, which is the
            // right side in a right-to-left layout.
            painter->fillRect(QRect(between, column.top(), 1, column.height()), line);
            // The divider takes the last row of the up button, row 9 in a box 21 pixels high.
            painter->fillRect(QRect(column.left(), down.top() - 1, column.width(), 1), line);
        }
        // The frame comes last, because the base fill above covers the whole box, its outer pixels
        // included.
        if (spin->frame) {
            const bool focused = enabled && (spin->state & State_HasFocus);
            const QColor frame = focused ? palette.highlight().color() : palette.window().color().darker(140);
            painter->fillRect(QRect(box.left(), box.top(), box.width(), 1), frame);
            // QRect's bottom() and right() are the last row and column inside the rectangle, so
            // these lines stay within the box.
            painter->fillRect(QRect(box.left(), box.bottom(), box.width(), 1), frame);
            painter->fillRect(QRect(box.left(), box.top(), 1, box.height()), frame);
            painter->fillRect(QRect(box.right(), box.top(), 1, box.height()), frame);
        }
        painter->restore();
    }
};

// The QPointer becomes null when the application deletes its child style, so a later application
// object in the same process gets a new style and not a dangling pointer.
QStyle* Style() {
    static QPointer<QStyle> style;
    if (!style) {
        style = new CompactStyle;
        style->setParent(qApp);  // goes with the application
    }
    return style;
}

}  // namespace

void ApplyCompactStyle(QWidget* root) {
    QStyle* style = Style();
    root->setStyle(style);
    // Setting a style on a widget does not reach its children, hence the loop over all
    // descendants. Widgets added afterwards need another call. setStyle takes no ownership, so
    // sharing one object is possible.
    for (QWidget* w : root->findChildren<QWidget*>()) w->setStyle(style);
}

}  // namespace toolkit
