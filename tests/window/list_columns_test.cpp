// The list's columns come from a row's fields: a ';' or a tab inside one
// moves no other field out of its column.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QAction>
#include <string>
#include <vector>

#include "header_list_box.h"
#include "main_window.h"
#include "qt_text.h"
#include "temp_folder.h"
#include "window_test_support.h"

using namespace window_test;

namespace {

// What the list draws in each column of a row.
std::vector<QString> Shown(const toolkit::HeaderListBox& list, int row) {
    std::vector<QString> cells;
    const QAbstractItemModel* model = list.view()->model();
    for (int c = 0; c < model->columnCount(); ++c) cells.push_back(model->index(row, c).data().toString());
    return cells;
}

std::vector<toolkit::HeaderSection> FourSections() {
    return {{"s", 100, 10, 0, Qt::AlignLeft}, {"d", 80, 10, 0, Qt::AlignLeft}, {"n", 100, 10, 0, Qt::AlignLeft},
            {"a", 100, 10, 0, Qt::AlignLeft}};
}

}  // namespace

TEST(ListColumns, CellSourceDrawsEachFieldInItsColumn) {
    toolkit::HeaderListBox list;
    list.SetSections(FourSections());
    const std::vector<std::string> texts = {"a;b;08/01/15;N;x;n@x", "tab\there;08/01/16;N;n@x"};
    const std::vector<std::vector<std::string>> cells = {{"a;b", "08/01/15", "N;x", "n@x"},
                                                         {"tab\there", "08/01/16", "N", "n@x"}};
    list.SetRows(
        texts.size(), [&](std::size_t r) { return std::string_view(texts[r]); },
        [&](std::size_t r, int c) { return std::string_view(cells[r][static_cast<std::size_t>(c)]); });
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.RowText(0), texts[0]);  // copies keep the row text
    EXPECT_EQ(Shown(list, 0), (std::vector<QString>{"a;b", "08/01/15", "N;x", "n@x"}));
    EXPECT_EQ(list.CellText(1, 0), "tab\there");
    EXPECT_EQ(Shown(list, 1), (std::vector<QString>{"tab here", "08/01/16", "N", "n@x"}));  // a tab is a space
    EXPECT_EQ(list.CellText(2, 0), "");
    EXPECT_EQ(list.CellText(0, 4), "");
    EXPECT_EQ(list.CellText(-1, 0), "");

    // Plain texts are still split at ';', and so are rows added one by one.
    list.SetRows(1, [&](std::size_t) { return std::string_view("s;d;n;a"); });
    EXPECT_EQ(Shown(list, 0), (std::vector<QString>{"s", "d", "n", "a"}));
    list.AddRow("t;e;m;b");
    EXPECT_EQ(Shown(list, 1), (std::vector<QString>{"t", "e", "m", "b"}));
}

TEST(ListColumns, WindowShowsTheDateUnderTheDateColumn) {
    TempFolder folder("win_columns");
    folder.Write("a.qib", Mail("Re: a;b", "Suzuki; Ichiro", "1 Jan 2003 00:00:00 +0900", "one"));
    folder.Write("b.qib", Mail("tab\there", "bob", "2 Jan 2003 10:00:00 +0900 (JST)", "two"));
    folder.Write("c.qib", "Subject: undated\r\n\r\nthree\r\n");
    MessageLog log;
    MainWindow form(folder.dir());
    ASSERT_EQ(MailList(form)->Count(), 3);
    EXPECT_EQ(Shown(*MailList(form), 0), (std::vector<QString>{" undated", "", "", ""}));
    EXPECT_EQ(Shown(*MailList(form), 1),
              (std::vector<QString>{" Re: a;b", "03/01/01", "Suzuki; Ichiro", "Suzuki; Ichiro@example.jp"}));
    const std::vector<QString> tabbed = Shown(*MailList(form), 2);
    ASSERT_EQ(tabbed.size(), 4u);
    EXPECT_EQ(tabbed[0], " tab here");
    EXPECT_EQ(tabbed[1], "03/01/02");
    EXPECT_EQ(tabbed[2], "bob");

    // Copied rows keep the row text: fields joined by ';', no date for a mail without one.
    MailList(form)->SetSelected(0, true);
    MailList(form)->SetSelected(1, true);
    CopyMailRowsAction(form)->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QString::fromUtf8(" undated;;;\n Re: a;b;03/01/01;Suzuki; Ichiro;Suzuki; Ichiro@example.jp"));
}
