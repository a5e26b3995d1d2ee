// A framed group of radio buttons laid out in columns, as the toolkit's radio
// group: one item index, OnClick whenever the selected item changes, from the
// user or from code, and a single tab stop on the selected button.
#pragma once

#include <QGroupBox>
#include <QStringList>
#include <functional>
#include <vector>

class QRadioButton;

namespace toolkit {

class RadioGroup : public QGroupBox {
public:
    RadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent = nullptr);

    std::function<void()> OnClick;

    int ItemIndex() const { return itemIndex_; }
    // Selects the item (-1 for none, past the end the last); OnClick runs when
    // that changes the selection.
    void SetItemIndex(int index);
    int Count() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* Button(int index) const { return buttons_.at(static_cast<size_t>(index)); }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ArrangeButtons();
    void ButtonToggled(int index, bool checked);
    void UpdateTabStops();

    std::vector<QRadioButton*> buttons_;
    int columns_;
    int itemIndex_ = -1;
};

}  // namespace toolkit
