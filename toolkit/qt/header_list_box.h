// A list box with header sections: each row is one Shift_JIS text, drawn in
// pieces under the sections from left to right. The pieces come from the
// caller's cell source, or are the text split at ';'. Built on model/view so a
// million rows stay smooth.
#pragma once

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTableView>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

class HeaderListModel;

// The rows' view: a table without a row header, so that a million rows cost
// no memory per row beyond the header's few bytes.
class HeaderListView : public QTableView {
public:
    using QTableView::QTableView;
    QHeaderView* header() const { return horizontalHeader(); }
};

struct HeaderSection {
    std::string text;  // Shift_JIS
    int width = 100;
    int minWidth = 10;
    int maxWidth = 0;  // 0: no maximum
    Qt::Alignment alignment = Qt::AlignLeft;
};

class HeaderListBox : public QWidget {
    Q_OBJECT
public:
    explicit HeaderListBox(QWidget* parent = nullptr);
    ~HeaderListBox() override;

    // Rows.
    void Clear();
    void AddRow(std::string_view text);  // keeps a copy
    // Replaces every row at once with count rows whose texts textAt gives when
    // asked (while drawing): nothing is held per row. textAt must answer for
    // every row below count until the rows are replaced again.
    using RowTextSource = std::function<std::string_view(std::size_t)>;
    void SetRows(std::size_t count, RowTextSource textAt);
    // The same, with each cell's text from cellAt(row, column) rather than the
    // row text split at ';', so that a ';' inside a field shifts no column.
    // Rows added later by AddRow are split again.
    using CellSource = std::function<std::string_view(std::size_t, int)>;
    void SetRows(std::size_t count, RowTextSource textAt, CellSource cellAt);
    int Count() const;
    std::string_view RowText(int row) const;
    // What a cell shows (Shift_JIS, before tabs and line breaks become spaces);
    // empty outside the rows and sections.
    std::string_view CellText(int row, int column) const;

    // The current row; -1 for none. Setting it selects that row alone.
    int ItemIndex() const;
    void SetItemIndex(int row);
    bool Selected(int row) const;
    void SetSelected(int row, bool selected);
    void SelectAll();

    // Header sections; every width set is held between minimum and maximum.
    void SetSections(const std::vector<HeaderSection>& sections);
    int SectionCount() const;
    const std::string& SectionText(int section) const;
    int SectionWidth(int section) const;
    void SetSectionWidth(int section, int width);

    void SetItemFont(const QFont& font);
    void SetHeaderFont(const QFont& font);
    // Pixel height of the item font.
    int ItemFontHeight() const;
    void SetRowHeight(int height);
    void SetHeaderHeight(int height);
    void SetBackground(const QColor& color);

    HeaderListView* view() const { return view_; }

signals:
    // Only for the user's changes (click or keyboard), never for the program's.
    void userSelectionChanged();
    void sectionClicked(int section);
    void doubleClicked();

private:
    int ClampWidth(int section, int width) const;
    void OnSectionResized(int section, int oldSize, int newSize);

    HeaderListModel* model_;
    HeaderListView* view_;
    std::vector<HeaderSection> sections_;
    int itemFontHeight_ = 15;
};

}  // namespace toolkit
