#include <gtest/gtest.h>

#include <QCursor>
#include <QEnterEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QMoveEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "button_glyphs.h"
#include "hint_tracker.h"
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

// The first frame is drawn as it stays: the hint of what lies under the
// pointer does not arrive, nor the label pass through other hints, a frame later.
TEST(WindowPolish, TheFirstFrameAlreadyShowsTheHintUnderThePointer) {
    TempFolder folder("polish_first_hint");
    WriteFolder(folder);
    MessageLog log;
    MainWindow form(folder.dir());
    // The window is centred on the screen, so its centre lies over the window.
    const QPoint pointer = QGuiApplication::primaryScreen()->availableGeometry().center();
    QCursor::setPos(pointer);
    ASSERT_EQ(QCursor::pos(), pointer);
    form.show();  // shown, not yet painted

    QWidget* under = form.childAt(form.mapFromGlobal(pointer));
    ASSERT_NE(under, nullptr);
    const QString hint = toolkit::HintTracker::HintOf(under);
    ASSERT_FALSE(hint.isEmpty());
    ASSERT_NE(hint, form.statusTip());  // the pointer is over a control with a hint of its own
    EXPECT_EQ(form.Hints()->CurrentHint(), hint);

    // The window system's Enter then reaches each widget from the window inwards.
    int hintChanges = 0;
    QObject::connect(form.Hints(), &toolkit::HintTracker::hintChanged, [&] { ++hintChanges; });
    std::vector<QWidget*> entered;
    for (QWidget* w = under; w != nullptr; w = w->isWindow() ? nullptr : w->parentWidget()) entered.insert(entered.begin(), w);
    for (QWidget* w : entered) {
        const QPointF local = w->mapFromGlobal(QPointF(pointer));
        QEnterEvent enter(local, local, QPointF(pointer));
        QApplication::sendEvent(w, &enter);
    }
    EXPECT_EQ(hintChanges, 0);
    EXPECT_EQ(form.Hints()->CurrentHint(), hint);
}

// A body whose paragraphs wrap is shown with its scroll range right at once,
// not corrected after the paint has laid out the lines it shows.
TEST(WindowPolish, AWrappedBodysScrollRangeIsRightBeforeItIsPainted) {
    TempFolder folder("polish_body_range");
    std::string body;  // paragraphs that each wrap over several lines
    for (int i = 0; i < 40; ++i) {
        for (int w = 0; w < 60; ++w) body += "word ";
        body += "\r\n";
    }
    folder.Write("a.qib", Mail("Short", "alice", "1 Jan 2003 00:00:00 +0900", "one line"));
    folder.Write("b.qib", Mail("Long", "bob", "2 Jan 2003 00:00:00 +0900", body));
    MessageLog log;
    MainWindow form(folder.dir());
    form.show();
    QApplication::processEvents();
    UserSelects(form, 1);
    ASSERT_TRUE(Memo(form).startsWith(QStringLiteral("word word")));
    QScrollBar* bar = BodyView(form)->verticalScrollBar();
    const int rangeBeforePaint = bar->maximum();
    (void)BodyView(form)->viewport()->grab();
    QApplication::processEvents();
    EXPECT_EQ(bar->maximum(), rangeBeforePaint);
}

// The print and close buttons' glyphs are drawn at the size and scale asked
// for (sharp at QT_SCALE_FACTOR=2), and greyed when the button is disabled.
TEST(WindowPolish, ButtonGlyphsAreDrawnAtTheScaleAskedAndGreyedWhenDisabled) {
    for (const QIcon& glyph : {toolkit::PrinterGlyph(), toolkit::CloseGlyph()}) {
        ASSERT_FALSE(glyph.isNull());
        const QImage single = glyph.pixmap(QSize(20, 20), 1.0).toImage();
        const QImage doubled = glyph.pixmap(QSize(20, 20), 2.0).toImage();
        ASSERT_EQ(single.size(), QSize(20, 20));
        ASSERT_EQ(doubled.size(), QSize(40, 40));
        // The middle of each glyph is drawn dark (the printer's body edge and the cross),
        // the corner is left clear.
        const auto darkest = [](const QImage& image) {
            int least = 255;
            for (int y = image.height() * 2 / 5; y < image.height() * 3 / 5; ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qAlpha(image.pixel(x, y)) == 255) least = std::min(least, qGray(image.pixel(x, y)));
            return least;
        };
        EXPECT_LT(darkest(single), 80);
        EXPECT_LT(darkest(doubled), 80);
        EXPECT_EQ(qAlpha(doubled.pixel(0, 39)), 0);
        const QImage disabled = glyph.pixmap(QSize(20, 20), 1.0, QIcon::Disabled).toImage();
        EXPECT_GT(darkest(disabled), darkest(single));
    }
}
