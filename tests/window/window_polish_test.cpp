#include <gtest/gtest.h>

#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QMoveEvent>
#include <QScreen>
#include <QTimer>

#include "screen_fit.h"
#include "splitter_bar.h"
#include "sjis_unicode.h"
#include "translations.h"
#include "window_test_support.h"

using namespace window_test;

TEST(WindowPolish, FocusFromWindowActivationMakesNoRowCurrent) {
    TempFolder folder("polish_focus");
    WriteFolder(folder);
    MessageLog log;
    MainWindow form(folder.dir());
    form.show();
    QApplication::processEvents();
    MailList(form)->SetItemIndex(-1);
    QFocusEvent activation(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(MailList(form)->view(), &activation);
    EXPECT_EQ(MailList(form)->ItemIndex(), -1);
    SortByNameAction(form)->trigger();
    EXPECT_EQ(MailList(form)->ItemIndex(), -1);
    EXPECT_EQ(Memo(form), "");
}

TEST(WindowPolish, TheHeaderOpensTheListMenu) {
    TempFolder folder("polish_menu");
    WriteFolder(folder);
    MessageLog log;
    MainWindow form(folder.dir());
    form.show();
    QHeaderView* header = MailList(form)->view()->header();
    ASSERT_EQ(header->contextMenuPolicy(), Qt::CustomContextMenu);
    emit header->customContextMenuRequested(QPoint(5, 5));
    EXPECT_TRUE(ListMenu(form)->isVisible());
    ListMenu(form)->close();
}

TEST(WindowPolish, TheSplitterKeepsBothPanesInTheWindow) {
    TempFolder folder("polish_splitter");
    WriteFolder(folder);
    MessageLog log;
    MainWindow form(folder.dir());
    form.show();
    QApplication::processEvents();
    form.DragSplitter(-5000);
    EXPECT_EQ(form.ListWidth(), MainWindow::kMinPaneWidth);
    form.DragSplitter(+5000);
    const QWidget* area = MailList(form)->parentWidget();
    EXPECT_EQ(Splitter(form)->geometry().right() + 1, area->width() - MainWindow::kMinPaneWidth);
    EXPECT_EQ(BodyView(form)->width(), MainWindow::kMinPaneWidth);
}

TEST(WindowPolish, MessageBoxesShowTheirCaptionAndLinesExactlyCentredOnTheScreen) {
    QString title, text;
    QPoint centre;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        centre = box->geometry().center();
        box->accept();
    });
    toolkit::ShowMessageBox(nullptr, toolkit::SjisFromUtf8("確認"), toolkit::SjisFromUtf8("一行目\n\r二行目"));
    EXPECT_EQ(title, QString::fromUtf8("確認"));
    EXPECT_EQ(text, QString::fromUtf8("一行目\n二行目"));
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((centre - screenCentre).manhattanLength(), 4);
}

TEST(WindowPolish, QtsOwnTextsAreJapanese) {
    ASSERT_TRUE(toolkit::InstallJapaneseTranslations(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("キャンセル"));
}

TEST(WindowPolish, AWindowManagerFrameThatComesLateStillPlacesTheWindow) {
    QWidget window;
    window.show();
    const QRect area = window.screen()->availableGeometry();
    const QSize tall(300, area.height() + 100);
    bool framed = false;
    const QMargins frame(4, 30, 4, 4);
    toolkit::PlaceInScreen(window, tall, [&](const QWidget&) { return framed ? frame : QMargins(); });
    // Before the frame is known there is room for a title bar above the window.
    EXPECT_GT(window.geometry().top(), area.top());
    EXPECT_LE(window.geometry().bottom(), area.bottom());
    // Framed long after the window was shown (a loaded desktop, a large scale factor).
    QTest::qWait(2100);
    framed = true;
    QMoveEvent moved(window.pos(), window.pos());
    QApplication::sendEvent(&window, &moved);
    const QRect client = toolkit::FitIntoArea(tall, QSize(0, 0), area, frame);
    EXPECT_EQ(window.pos(), client.topLeft() - QPoint(frame.left(), frame.top()));
    EXPECT_EQ(window.size(), client.size());
}
