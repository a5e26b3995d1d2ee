/*
 * Treats the line edit's text as the only state of the spin box: Value() parses it on each call
 * and SetValue() writes it back as digits. Arrow steps and the correction on losing focus both go
 * through SetValue(), so bounds are applied there, and the resulting text change triggers
 * OnChange.
 */
#include "spin_edit.h"

#include <QEvent>
#include <QLineEdit>
#include <algorithm>
#include <limits>

namespace toolkit {

bool TryStrToInt(const QString& text, int32_t& value) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    // Empty text and a lone sign are not numbers.
    if (i == text.size()) return false;
    int64_t n = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return false;
        n = n * 10 + (c - u'0');
        // Stopping above 2147483648 keeps n from overflowing on long input, yet admits the
        // magnitude of -2147483648. The check after negation rejects the positive one.
        if (n > int64_t{std::numeric_limits<int32_t>::max()} + 1) return false;
    }
    if (negative) n = -n;
    if (n > std::numeric_limits<int32_t>::max()) return false;
    value = static_cast<int32_t>(n);
    return true;
}

SpinEdit::SpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    setKeyboardTracking(true);
    setAccelerated(false);
    lineEdit()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
        if (OnChange) OnChange();
    });
}

QString SpinEdit::Text() const { return lineEdit()->text(); }

// Not clamped: with bounds 1..100, a typed 500 reads as 500 until focus leaves.
int32_t SpinEdit::Value() const {
    int32_t value = 0;
    return TryStrToInt(Text(), value) ? value : MinValue;
}

int32_t SpinEdit::CheckValue(int32_t value) const {
    if (MaxValue == MinValue) return value;
    return std::clamp(value, MinValue, MaxValue);
}

void SpinEdit::SetValue(int32_t value) {
    // Like any edit, setting the text it already shows changes nothing.
    lineEdit()->setText(QString::number(CheckValue(value)));
}

void SpinEdit::stepBy(int steps) {
    // Computed in 64 bits, so a step up from 2147483647 stops there instead of wrapping.
    const int64_t next = int64_t{Value()} + int64_t{steps} * Increment;
    SetValue(static_cast<int32_t>(
        std::clamp<int64_t>(next, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
}

QValidator::State SpinEdit::validate(QString& input, int& /*pos*/) const {
    // What the toolkit's spin edit lets through the keyboard; whether it is a
    // number is for the change handler to judge.
    for (const QChar c : input)
        if (!(c.isDigit() && c.unicode() < 128) && c != u'+' && c != u'-' && c != u'.') return QValidator::Invalid;
    return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const { return StepUpEnabled | StepDownEnabled; }

void SpinEdit::focusOutEvent(QFocusEvent* event) {
    QAbstractSpinBox::focusOutEvent(event);
    const int32_t value = Value();
    // Text that is no number reads as MinValue, which is within bounds, so it stays as typed.
    if (CheckValue(value) != value) SetValue(value);
}

bool SpinEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonDblClick && OnDblClick) OnDblClick();
    return QAbstractSpinBox::eventFilter(watched, event);
}

}  // namespace toolkit
