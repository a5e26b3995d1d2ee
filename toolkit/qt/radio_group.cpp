#include "radio_group.h"

#include <QEvent>
#include <QFontMetrics>
#include <QRadioButton>
#include <algorithm>
#include <numeric>

namespace toolkit {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent), columns_(columns < 1 ? 1 : columns) {
    setFocusPolicy(Qt::NoFocus);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        connect(button, &QRadioButton::toggled, this, [this, i](bool checked) { ButtonToggled(i, checked); });
        buttons_.push_back(button);
    }
    UpdateTabStops();
    ArrangeButtons();
}

void RadioGroup::SetItemIndex(int index) {
    if (index < -1) index = -1;
    if (index >= Count()) index = Count() - 1;
    if (index == itemIndex_) return;
    if (index >= 0) {
        buttons_[static_cast<size_t>(index)]->setChecked(true);  // toggles, which raises OnClick
        return;
    }
    // An exclusive button cannot be unticked on its own.
    QRadioButton* checked = buttons_[static_cast<size_t>(itemIndex_)];
    checked->setAutoExclusive(false);
    checked->setChecked(false);
    checked->setAutoExclusive(true);
}

void RadioGroup::ButtonToggled(int index, bool checked) {
    if (checked) {
        itemIndex_ = index;
    } else if (index == itemIndex_) {
        // Unticked without another taking its place.
        itemIndex_ = -1;
        for (int i = 0; i < Count(); ++i)
            if (buttons_[static_cast<size_t>(i)]->isChecked()) itemIndex_ = i;
        if (itemIndex_ != -1) return;  // the other's toggle reports the change
    } else {
        return;
    }
    UpdateTabStops();
    if (OnClick) OnClick();
}

void RadioGroup::UpdateTabStops() {
    // Tab reaches the selected button only (the first when none is); the
    // arrow keys move between the buttons.
    const int stop = itemIndex_ >= 0 ? itemIndex_ : 0;
    for (int i = 0; i < Count(); ++i)
        buttons_[static_cast<size_t>(i)]->setFocusPolicy(i == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

bool RadioGroup::event(QEvent* event) {
    const bool done = QGroupBox::event(event);
    // A button's style or caption changed its size.
    if (event->type() == QEvent::LayoutRequest) ArrangeButtons();
    return done;
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    ArrangeButtons();
}

void RadioGroup::ArrangeButtons() {
    if (buttons_.empty()) return;
    const int perColumn = (Count() + columns_ - 1) / columns_;
    const int textHeight = QFontMetrics(font()).height();
    const int room = height() - textHeight - 5;
    const int buttonHeight = room / perColumn;
    const int topMargin = textHeight + 1 + (room % perColumn) / 2;
    // Equal columns; when a caption would not fit in its column but all fit
    // side by side, each column gets what its captions need and a share of
    // the rest.
    const int inner = width() - 10;
    std::vector<int> widths(static_cast<size_t>(columns_), inner / columns_);
    std::vector<int> needs(static_cast<size_t>(columns_), 0);
    for (int i = 0; i < Count(); ++i) {
        int& need = needs[static_cast<size_t>(i / perColumn)];
        need = std::max(need, buttons_[static_cast<size_t>(i)]->sizeHint().width());
    }
    const int total = std::accumulate(needs.begin(), needs.end(), 0);
    if (total <= inner && std::any_of(needs.begin(), needs.end(), [&](int need) { return need > inner / columns_; }))
        for (size_t c = 0; c < widths.size(); ++c) widths[c] = needs[c] + (inner - total) / columns_;
    int left = 8;
    for (int c = 0; c < columns_; ++c) {
        for (int i = c * perColumn; i < std::min(Count(), (c + 1) * perColumn); ++i)
            buttons_[static_cast<size_t>(i)]->setGeometry(left, (i % perColumn) * buttonHeight + topMargin,
                                                          widths[static_cast<size_t>(c)], buttonHeight);
        left += widths[static_cast<size_t>(c)];
    }
}

}  // namespace toolkit
