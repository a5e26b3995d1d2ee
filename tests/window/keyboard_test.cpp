// The window by keyboard alone: Tab reaches the list and the body, keys move
// the current row and the body follows, the body scrolls by keys.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QScrollBar>

#include "window_test_support.h"

using namespace window_test;

namespace {

// The window shown and active, so that keys and focus behave as for a user.
void ShowActive(MainWindow& form) {
    form.show();
    form.activateWindow();
    // A failed ASSERT returns from this helper alone, so the calling test would still go on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

// Takes a null pointer, which focusWidget() gives when nothing has the focus: a lost focus then
// shows as "(none)" in the compared lists.
QString Name(const QWidget* w) { return w ? w->objectName() : QStringLiteral("(none)"); }

}  // namespace

TEST(Keyboard, TabAndShiftTabVisitTheListTheBodyAndTheButtons) {
    TempFolder folder("keys_tab");
    WriteFolder(folder);
    MessageLog log;
    MainWindow form(folder.dir());
    // The walk is recorded by object name, so the view inside the list needs one before the first
    // key.
    MailList(form)->view()->setObjectName(QStringLiteral("mailListView"));
    ShowActive(form);
    const QStringList cycle = {"mailListView", "bodyView", "showSubjectsButton", "firstLayoutButton", "showBodyButton", "printButton", "closeButton"};

    // Focus starts on the last stop, so the first Tab also checks the wrap round to the list.
    CloseButton(form)->setFocus(Qt::OtherFocusReason);
    QStringList forward;
    for (int i = 0; i < cycle.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward << Name(QApplication::focusWidget());
    }
    EXPECT_EQ(forward, cycle);

    QStringList backward;
    for (int i = 0; i < cycle.size(); ++i) {
        // Here the name is read before the key and put in front. The walk starts on closeButton,
        // then printButton goes before it, and so on, so the result compares with the same forward
        // list.
        backward.prepend(Name(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    }
    EXPECT_EQ(backward, cycle);
}

TEST(Keyboard, TheListGainsFocusWithoutACurrentRowAndKeysMoveIt) {
    TempFolder folder("keys_rows");
    WriteFolder(folder);
    MessageLog log;
    MainWindow form(folder.dir());
    ShowActive(form);
    // Clearing the current row leaves the old body in the memo; it is the sort after it, finding
    // no current row, that empties the memo.
    MailList(form)->SetItemIndex(-1);
    SortByDateAction(form)->trigger();  // rows First..Fifth; no current row, an empty body
    ASSERT_EQ(Memo(form), "");
    auto* list = MailList(form)->view();

    CloseButton(form)->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(CloseButton(form), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), list);
    EXPECT_EQ(MailList(form)->ItemIndex(), -1);
    EXPECT_EQ(Memo(form), "");
    // The list shows it has the keys, current row or none.
    const auto framed = [list] {
        // The frame is looked for in the picture itself: the pixel at the left edge, half way down
        // the viewport, must have the highlight colour.
        const QImage rows = list->viewport()->grab().toImage();
        return rows.pixel(0, rows.height() / 2) == list->palette().color(QPalette::Highlight).rgb();
    };
    EXPECT_TRUE(framed());

    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int current;
        const char* body;
        std::vector<int> selected;
    };
    // Each step starts from the rows the one before left. The five rows fit on one page, so
    // PageDown goes from 0 to 4; Shift+Up then extends from 4 to 3 and selects both, and a plain
    // PageUp drops that to row 0 alone.
    const Step steps[] = {
        {Qt::Key_Down, {}, 0, "body one", {0}},
        {Qt::Key_Down, {}, 1, "body two", {1}},
        {Qt::Key_End, {}, 4, "body five", {4}},
        {Qt::Key_Home, {}, 0, "body one", {0}},
        {Qt::Key_PageDown, {}, 4, "body five", {4}},
        {Qt::Key_Up, Qt::ShiftModifier, 3, "body four", {3, 4}},
        {Qt::Key_PageUp, {}, 0, "body one", {0}},
    };
    for (const Step& step : steps) {
        QTest::keyClick(list, step.key, step.modifiers);
        EXPECT_EQ(MailList(form)->ItemIndex(), step.current) << step.body;
        EXPECT_EQ(Memo(form).toStdString(), step.body);
        std::vector<int> selected;
        // Rows are gathered in ascending order, so the expected vector is {3, 4} though the
        // selection grew upwards.
        for (int r = 0; r < MailList(form)->Count(); ++r)
            if (MailList(form)->Selected(r)) selected.push_back(r);
        EXPECT_EQ(selected, step.selected) << step.body;
    }

    // Left and right scroll sideways and leave the row where it is.
    MailList(form)->SetSectionWidth(0, 3000);
    QTest::keyClick(list, Qt::Key_Right);
    EXPECT_GT(list->horizontalScrollBar()->value(), 0);
    QTest::keyClick(list, Qt::Key_Left);
    EXPECT_EQ(list->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(MailList(form)->ItemIndex(), 0);
    EXPECT_EQ(list->currentIndex().column(), 0);

    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_FALSE(framed());
    list->setFocus(Qt::OtherFocusReason);

    // Without a current row, End goes to the last row rather than the first.
    MailList(form)->SetItemIndex(-1);
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(MailList(form)->ItemIndex(), 4);
    EXPECT_EQ(Memo(form), "body five");

    // Home and End keep the subjects in sight: no sideways scroll to the last column.
    for (const Qt::Key key : {Qt::Key_Home, Qt::Key_End}) {
        QTest::keyClick(list, key);
        EXPECT_EQ(list->currentIndex().column(), 0) << key;
        EXPECT_EQ(list->horizontalScrollBar()->value(), 0) << key;
    }
}

TEST(Keyboard, TheBodyScrollsByKeysWithAVisibleCaret) {
    TempFolder folder("keys_body");
    std::string body;
    // Enough lines to overflow the view; otherwise the scroll bar has no range and the keys have
    // nothing to move.
    for (int i = 1; i <= 300; ++i) body += "line " + std::to_string(i) + "\r\n";
    folder.Write("long.qib", Mail("Long", "alice", "1 Jan 2003 00:00:00 +0900", body));
    MessageLog log;
    MainWindow form(folder.dir());
    ShowActive(form);
    QPlainTextEdit* memo = BodyView(form);
    QScrollBar* bar = memo->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);

    MailList(form)->view()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(MailList(form)->view(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), memo);
    EXPECT_EQ(bar->value(), 0);

    const auto caretShown = [memo] { return memo->viewport()->rect().contains(memo->cursorRect()); };
    QTest::keyClick(memo, Qt::Key_PageDown);
    EXPECT_GT(bar->value(), 0);
    EXPECT_TRUE(caretShown());
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    EXPECT_GE(bar->value(), bar->maximum() - 1);  // the last line shown whole at the bottom
    EXPECT_TRUE(caretShown());
    const int bottom = bar->value();
    // Up moves the caret first and scrolls once the caret passes the top of the view, so one press
    // would not do.
    for (int i = 0; i < 80; ++i) QTest::keyClick(memo, Qt::Key_Up);
    EXPECT_LT(bar->value(), bottom);
    EXPECT_TRUE(caretShown());
    QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), 0);
    // A read-only editor can still have a caret; a width of 0 would hide it.
    EXPECT_GT(memo->cursorWidth(), 0);
    EXPECT_TRUE(memo->isReadOnly());
}

TEST(Keyboard, CtrlQClosesTheWindow) {
    TempFolder folder("keys_quit");
    WriteFolder(folder);
    MessageLog log;
    MainWindow form(folder.dir());
    ShowActive(form);
    // The key goes to the list, not to the window, so the shortcut has to work from a child
    // widget.
    QTest::keyClick(MailList(form)->view(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(form.isVisible());
}
