// A spin box that is an edit with arrows, as the toolkit's spin edit: the
// text is free (digits, signs, a decimal point), OnChange runs whenever the
// text changes, from the user or from code, and the value is only kept within
// MinValue..MaxValue when those differ (equal bounds mean no bounds at all).
#pragma once

#include <QAbstractSpinBox>
#include <QString>
#include <cstdint>
#include <functional>

namespace toolkit {

// The text as a decimal integer (optional sign, digits only); false when it is
// not one or does not fit in 32 bits.
bool TryStrToInt(const QString& text, int32_t& value);

class SpinEdit : public QAbstractSpinBox {
public:
    explicit SpinEdit(QWidget* parent = nullptr);

    int32_t MinValue = 0;
    int32_t MaxValue = 0;
    int32_t Increment = 1;
    std::function<void()> OnChange;
    std::function<void()> OnDblClick;

    QString Text() const;
    // The text read as a number; MinValue when it is not one.
    int32_t Value() const;
    // Shows the value, kept within the bounds; OnChange runs when the text changes.
    void SetValue(int32_t value);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int32_t CheckValue(int32_t value) const;
};

}  // namespace toolkit
