#include "compact_style.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionSpinBox>
#include <QWidget>

namespace toolkit {
namespace {

class CompactStyle : public QProxyStyle {
public:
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
        const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option);
        if (control != CC_SpinBox || !spin) return QProxyStyle::subControlRect(control, option, sub, widget);
        const QRect r = spin->rect;
        const int frame = spin->frame ? 1 : 0;
        const int buttonWidth = 12;
        const int buttonsLeft = r.width() - frame - buttonWidth;
        const int half = r.height() / 2;
        switch (sub) {
            case SC_SpinBoxUp:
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
};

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
    for (QWidget* w : root->findChildren<QWidget*>()) w->setStyle(style);
}

}  // namespace toolkit
