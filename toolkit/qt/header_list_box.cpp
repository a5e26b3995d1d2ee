#include "header_list_box.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>

#include "qt_text.h"
#include "text_arena.h"

namespace toolkit {

// Rows as Shift_JIS texts; pieces are found and converted only when drawn.
// The texts (and the pieces, when the caller has a cell source) come from the
// caller's sources as they are drawn, or are the model's own copies of rows
// added one by one.
class HeaderListModel : public QAbstractTableModel {
public:
    explicit HeaderListModel(QObject* parent) : QAbstractTableModel(parent) {}

    std::vector<HeaderSection>* sections = nullptr;

    std::size_t Count() const { return count_; }
    std::string_view Text(std::size_t row) const { return row < count_ ? textAt_(row) : std::string_view(); }
    std::string_view Cell(std::size_t row, int column) const {
        if (row >= count_ || column < 0 || column >= static_cast<int>(sections->size())) return {};
        return cellAt_ ? cellAt_(row, column) : Piece(textAt_(row), column);
    }

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(count_);
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(sections->size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        if (role == Qt::DisplayRole) return Shown(Cell(static_cast<std::size_t>(index.row()), index.column()));
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Alignment(index.column()) | Qt::AlignVCenter);
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(sections->size())) return {};
        if (role == Qt::DisplayRole) return SjisToQString((*sections)[static_cast<std::size_t>(section)].text);
        if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Alignment(section) | Qt::AlignVCenter);
        return {};
    }

    void Reset(std::size_t count, HeaderListBox::RowTextSource textAt, HeaderListBox::CellSource cellAt = nullptr) {
        beginResetModel();
        cellAt_ = std::move(cellAt);
        added_.clear();
        added_.shrink_to_fit();
        addedTexts_ = TextArena();
        // Qt counts rows in int.
        count_ = std::min<std::size_t>(count, static_cast<std::size_t>(std::numeric_limits<int>::max()));
        textAt_ = std::move(textAt);
        endResetModel();
    }

    // Rows added one by one are copies the model keeps.
    void Append(std::string_view text) {
        if (added_.size() != count_) {
            // Rows set from outside become copies of ours, so that they can grow.
            for (std::size_t r = 0; r < count_; ++r) added_.push_back(addedTexts_.Keep(textAt_(r)));
        }
        const int row = static_cast<int>(count_);
        beginInsertRows({}, row, row);
        added_.push_back(addedTexts_.Keep(text));
        count_ = added_.size();
        textAt_ = [this](std::size_t r) { return added_[r]; };
        cellAt_ = nullptr;
        endInsertRows();
    }

    void ResetColumns() {
        beginResetModel();
        endResetModel();
    }

private:
    std::size_t count_ = 0;
    HeaderListBox::RowTextSource textAt_;
    HeaderListBox::CellSource cellAt_;
    std::vector<std::string_view> added_;
    TextArena addedTexts_;

    Qt::Alignment Alignment(int column) const { return (*sections)[static_cast<std::size_t>(column)].alignment; }

    // A tab or a line break would jump or wrap inside its cell.
    static QString Shown(std::string_view piece) {
        QString text = SjisToQString(piece);
        for (QChar& c : text)
            if (c.unicode() < 0x20) c = u' ';
        return text;
    }

    // Piece number column of the text split at ';'.
    static std::string_view Piece(std::string_view text, int column) {
        std::size_t start = 0;
        for (int i = 0; i < column; ++i) {
            const std::size_t semi = text.find(';', start);
            if (semi == std::string_view::npos) return {};
            start = semi + 1;
        }
        const std::size_t end = text.find(';', start);
        return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    }
};

namespace {

// Reports the user's own changes of the current row or selection: they
// always come through the mouse or the keyboard, the program's never do.
class ListView : public HeaderListView {
public:
    using HeaderListView::HeaderListView;
    std::function<void()> onDoubleClick;
    std::function<void()> onUserChange;

protected:
    // Qt makes the first row current when the view gains focus without one;
    // no row becomes current but by the user or the program.
    void focusInEvent(QFocusEvent* event) override {
        const bool hadCurrent = currentIndex().isValid();
        HeaderListView::focusInEvent(event);
        if (!hadCurrent && currentIndex().isValid()) selectionModel()->clearCurrentIndex();
        viewport()->update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        HeaderListView::focusOutEvent(event);
        viewport()->update();
    }
    // The style marks the focus only on the current row, in the colour of the
    // selection it lies on; a frame in that colour shows the list has the keys,
    // with or without a current row.
    void paintEvent(QPaintEvent* event) override {
        HeaderListView::paintEvent(event);
        if (!hasFocus()) return;
        QPainter painter(viewport());
        QPen pen(palette().color(QPalette::Highlight), 2);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
    }
    // Scrolling moves the pixels, frame included: the frame is drawn anew.
    void scrollContentsBy(int dx, int dy) override {
        HeaderListView::scrollContentsBy(dx, dy);
        if (hasFocus()) viewport()->update();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        HeaderListView::mouseDoubleClickEvent(event);
        if (onDoubleClick) onDoubleClick();
    }
    void mousePressEvent(QMouseEvent* event) override {
        Watch([&] { HeaderListView::mousePressEvent(event); });
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        Watch([&] { HeaderListView::mouseMoveEvent(event); });
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        Watch([&] { HeaderListView::mouseReleaseEvent(event); });
    }
    void keyPressEvent(QKeyEvent* event) override {
        Watch([&] { HeaderListView::keyPressEvent(event); });
    }
    // Without a current row every key starts at the first row; End goes to the last.
    // The keys move between rows, never cells: Home and End go to the first
    // and last row, left and right scroll sideways.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        const int rows = model()->rowCount(rootIndex());
        if (action == MoveEnd && !currentIndex().isValid() && rows > 0) return model()->index(rows - 1, 0, rootIndex());
        if (action == MoveLeft || action == MoveRight) {
            QScrollBar* bar = horizontalScrollBar();
            bar->setValue(bar->value() + (action == MoveLeft ? -bar->singleStep() : bar->singleStep()));
            return currentIndex();
        }
        if (action == MoveHome || action == MoveEnd) modifiers |= Qt::ControlModifier;
        // The table's own End goes to the last cell, far right: the row's first
        // cell keeps the subject in sight.
        const QModelIndex moved = HeaderListView::moveCursor(action, modifiers);
        return moved.isValid() ? model()->index(moved.row(), 0, rootIndex()) : moved;
    }

private:
    template <typename F>
    void Watch(F&& handle) {
        const QModelIndex current = currentIndex();
        const QItemSelection selection = selectionModel()->selection();
        handle();
        if (onUserChange && (currentIndex() != current || selectionModel()->selection() != selection))
            onUserChange();
    }
};

// The list's frame shows it has the keys; no cell draws a focus mark of its own.
class NoCellFocusDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_HasFocus;
    }
};

}  // namespace

HeaderListBox::HeaderListBox(QWidget* parent) : QWidget(parent), model_(new HeaderListModel(this)) {
    model_->sections = &sections_;
    auto* view = new ListView(this);
    view->onDoubleClick = [this] { emit doubleClicked(); };
    view->onUserChange = [this] { emit userSelectionChanged(); };
    view_ = view;
    view_->setModel(model_);
    view_->setItemDelegate(new NoCellFocusDelegate(view_));
    view_->setShowGrid(false);
    view_->setWordWrap(false);
    view_->setCornerButtonEnabled(false);
    view_->setTabKeyNavigation(false);
    view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Every row the same height, whatever the font asks for.
    QHeaderView* rowHeader = view_->verticalHeader();
    rowHeader->hide();
    rowHeader->setMinimumSectionSize(1);
    rowHeader->setSectionResizeMode(QHeaderView::Fixed);
    rowHeader->setDefaultSectionSize(16);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setTextElideMode(Qt::ElideNone);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    QHeaderView* header = view_->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setSectionsClickable(true);
    header->setMinimumSectionSize(1);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setHighlightSections(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    setFocusProxy(view_);

    connect(header, &QHeaderView::sectionClicked, this, &HeaderListBox::sectionClicked);
    connect(header, &QHeaderView::sectionResized, this, &HeaderListBox::OnSectionResized);
}

HeaderListBox::~HeaderListBox() = default;


void HeaderListBox::Clear() { model_->Reset(0, nullptr); }

void HeaderListBox::AddRow(std::string_view text) { model_->Append(text); }

void HeaderListBox::SetRows(std::size_t count, RowTextSource textAt) { model_->Reset(count, std::move(textAt)); }

void HeaderListBox::SetRows(std::size_t count, RowTextSource textAt, CellSource cellAt) {
    model_->Reset(count, std::move(textAt), std::move(cellAt));
}

int HeaderListBox::Count() const { return static_cast<int>(model_->Count()); }

std::string_view HeaderListBox::RowText(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= model_->Count()) throw std::out_of_range("HeaderListBox::RowText");
    return model_->Text(static_cast<std::size_t>(row));
}

std::string_view HeaderListBox::CellText(int row, int column) const {
    return row < 0 ? std::string_view() : model_->Cell(static_cast<std::size_t>(row), column);
}

int HeaderListBox::ItemIndex() const {
    const QModelIndex current = view_->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void HeaderListBox::SetItemIndex(int row) {
    if (row < 0 || row >= Count()) {
        view_->selectionModel()->clear();
        return;
    }
    const QModelIndex index = model_->index(row, 0);
    view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_->scrollTo(index);
}

bool HeaderListBox::Selected(int row) const {
    return row >= 0 && row < Count() && view_->selectionModel()->isRowSelected(row, {});
}

void HeaderListBox::SetSelected(int row, bool selected) {
    if (row < 0 || row >= Count()) return;
    view_->selectionModel()->select(model_->index(row, 0), (selected ? QItemSelectionModel::Select
                                                                      : QItemSelectionModel::Deselect) |
                                                               QItemSelectionModel::Rows);
}

void HeaderListBox::SelectAll() {
    view_->selectAll();
}

void HeaderListBox::SetSections(const std::vector<HeaderSection>& sections) {
    sections_ = sections;
    model_->ResetColumns();
    for (int i = 0; i < SectionCount(); ++i) SetSectionWidth(i, sections_[static_cast<std::size_t>(i)].width);
}

int HeaderListBox::SectionCount() const { return static_cast<int>(sections_.size()); }

const std::string& HeaderListBox::SectionText(int section) const {
    return sections_.at(static_cast<std::size_t>(section)).text;
}

int HeaderListBox::SectionWidth(int section) const { return sections_.at(static_cast<std::size_t>(section)).width; }

int HeaderListBox::ClampWidth(int section, int width) const {
    const HeaderSection& s = sections_.at(static_cast<std::size_t>(section));
    if (s.maxWidth > 0 && width > s.maxWidth) width = s.maxWidth;
    if (width < s.minWidth) width = s.minWidth;
    return width;
}

void HeaderListBox::SetSectionWidth(int section, int width) {
    if (section < 0 || section >= SectionCount()) return;
    const int clamped = ClampWidth(section, width);
    sections_[static_cast<std::size_t>(section)].width = clamped;
    if (view_->header()->sectionSize(section) != clamped) view_->header()->resizeSection(section, clamped);
}

void HeaderListBox::OnSectionResized(int section, int /*oldSize*/, int newSize) {
    if (section < 0 || section >= SectionCount()) return;
    const int clamped = ClampWidth(section, newSize);
    sections_[static_cast<std::size_t>(section)].width = clamped;
    // A drag beyond the limits snaps back to them.
    if (clamped != newSize) view_->header()->resizeSection(section, clamped);
}

void HeaderListBox::SetItemFont(const QFont& font) {
    view_->setFont(font);
    itemFontHeight_ = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
}

void HeaderListBox::SetHeaderFont(const QFont& font) { view_->header()->setFont(font); }

int HeaderListBox::ItemFontHeight() const { return itemFontHeight_; }

void HeaderListBox::SetRowHeight(int height) {
    view_->verticalHeader()->setDefaultSectionSize(std::max(1, height));
}

void HeaderListBox::SetHeaderHeight(int height) { view_->header()->setFixedHeight(height); }

void HeaderListBox::SetBackground(const QColor& color) {
    QPalette palette = view_->palette();
    palette.setColor(QPalette::Base, color);
    view_->setPalette(palette);
}

}  // namespace toolkit
