// The preview window on a fake 600-dpi printer: paging, the three zoom modes,
// centring, dragging and the wheel, and Preview's way in and out.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cursors.h"
#include "message_box.h"
#include "preview_window.h"
#include "preview_window_probe.h"
#include "print_test_support.h"
#include "progress_dialog.h"
#include "progress_dialog_probe.h"
#include "strings_printer.h"

namespace {

using PreviewProbe = PreviewWindowProbe;
using ProgressProbe = PrintProgressDialogProbe;

// A page list that can be made to fail, for errors while a page is drawn.
class FailingPages : public TMetaFileList {
public:
    // Off at first so that a window can be opened on good pages; the tests switch it on for the
    // step that is to fail.
    bool failing = false;
    // The window takes its pages through this virtual call, so throwing here looks to it like a
    // page that cannot be drawn.
    toolkit::PagePicture& GetMetafile(int index) override {
        if (failing) throw std::runtime_error("page lost");
        return TMetaFileList::GetMetafile(index);
    }
};

class PreviewWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        device.paperCode = 11;  // A5, smaller than the page: no unprintable strip, the sheet is 4800 x 6600
    }

    // Width and height are printer dots. Each page carries its own number as text, so that no
    // picture is blank.
    void AddPages(int count, int width = 4800, int height = 6600) {
        for (int i = 0; i < count; ++i) {
            toolkit::PagePicture& page = pages.AddMetafile();
            page.SetSize(width, height);
            QFont font(QStringLiteral("IPAGothic"));
            font.setPixelSize(83);
            page.DrawText(font, {0, 0, width, 200}, toolkit::DT_SINGLELINE, QStringLiteral("Page %1").arg(i + 1));
        }
    }

    // As ShowStringsPreview makes it, but shown without a modal loop.
    std::unique_ptr<PreviewWindow> Open() {
        // The page is chosen before it is drawn. DrawPage's number is the zoom mode and not a
        // page: 0 is 100%, 1 fits the width and 2 fits the height.
        auto form = std::make_unique<PreviewWindow>(MetricsOf(device), pages);
        PreviewProbe::GotoPage(*form, 0);
        PreviewProbe::DrawPage(*form, 0);
        form->show();
        // Showing queues resize and layout events. They must be handled before a test reads
        // positions, sizes or scroll ranges.
        QApplication::processEvents();
        return form;
    }

    FakePrinter device;
    TStringsPrinter printer;
    // An open window goes on reading this list, so a flag set after Open still takes effect.
    // Windows are locals of the tests and are gone before the list is.
    FailingPages pages;
};

QScrollBar& HBar(PreviewWindow& f) { return *PreviewProbe::PageScrollArea(f)->horizontalScrollBar(); }
QScrollBar& VBar(PreviewWindow& f) { return *PreviewProbe::PageScrollArea(f)->verticalScrollBar(); }
// Measures the rendered picture, not the widget that shows it; the two are compared in the zoom
// test.
QSize ImageSize(PreviewWindow& f) { return PreviewProbe::Image(f)->Picture().size(); }
QSize View(PreviewWindow& f) { return PreviewProbe::PageScrollArea(f)->viewport()->size(); }

// The event is delivered before the call returns, without the window system. "at" is in the
// target's own coordinates. "button" is the one that changed and "buttons" are those held down, so
// a drag move passes NoButton with LeftButton held.
void Mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Qt counts the angle in eighths of a degree, which makes one notch of a common wheel 120. A
// positive y turns away from the user.
void Wheel(QWidget* target, QPoint angleDelta) {
    QWheelEvent event(QPointF(5, 5), QPointF(target->mapToGlobal(QPoint(5, 5))), QPoint(), angleDelta, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// Where the page's picture has ink, in image pixels.
QRect InkBounds(const QImage& image) {
    // Starts as a null rectangle, which the union ignores, so the result grows from the first dark
    // pixel. A blank picture returns it unchanged, and callers test for that with isEmpty.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
    return ink;
}

TEST_F(PreviewWindowTest, LabelAndButtonsFollowThePage) {
    // The label pads both numbers to three places and simply grows beyond that, as "1200 / 1200"
    // shows. Pages count from 0 in "go" and from 1 in the label.
    struct Case {
        int count;
        int go;
        const char* label;
        bool first, previous, next, last;
    };
    const Case cases[] = {
        {1, 0, "  1 /   1", false, false, false, false},
        {3, 0, "  1 /   3", false, false, true, true},
        {3, 1, "  2 /   3", true, true, true, true},
        {3, 2, "  3 /   3", true, true, false, false},
        {3, 7, "  3 /   3", true, true, false, false},  // clamped
        {3, -2, "  1 /   3", false, false, true, true},
        {1200, 1199, "1200 / 1200", true, true, false, false},
    };
    for (const Case& c : cases) {
        // The window of the previous round was destroyed at the end of its scope, so no window is
        // still using the pages cleared here.
        pages.Clear();
        AddPages(c.count, 480, 660);
        auto form = Open();
        PreviewProbe::GotoPage(*form, c.go);
        EXPECT_EQ(PreviewProbe::PageNumberLabel(*form)->text().toStdString(), c.label) << c.count << " " << c.go;
        EXPECT_EQ(PreviewProbe::FirstPageButton(*form)->isEnabled(), c.first) << c.label;
        EXPECT_EQ(PreviewProbe::PreviousPageButton(*form)->isEnabled(), c.previous) << c.label;
        EXPECT_EQ(PreviewProbe::NextPageButton(*form)->isEnabled(), c.next) << c.label;
        EXPECT_EQ(PreviewProbe::LastPageButton(*form)->isEnabled(), c.last) << c.label;
    }
}

TEST_F(PreviewWindowTest, ButtonsPageAndZoom) {
    AddPages(3);
    auto form = Open();
    EXPECT_EQ(form->windowTitle(), "Preview");
    EXPECT_EQ(PreviewProbe::FitHeightButton(*form)->text(), "Adjust Height");
    EXPECT_EQ(PreviewProbe::FitWidthButton(*form)->text(), "Adjust Width");
    EXPECT_EQ(PreviewProbe::ActualSizeButton(*form)->text(), "100%");
    EXPECT_EQ(PreviewProbe::CloseButton(*form)->text(), "Close");
    // From page 0 the four clicks lead to 2, 1, 0 and 1. Each one changes the page, so a button
    // that does nothing is noticed.
    PreviewProbe::LastPageButton(*form)->click();
    EXPECT_EQ(PreviewProbe::PageIndex(*form), 2);
    PreviewProbe::PreviousPageButton(*form)->click();
    EXPECT_EQ(PreviewProbe::PageIndex(*form), 1);
    PreviewProbe::FirstPageButton(*form)->click();
    EXPECT_EQ(PreviewProbe::PageIndex(*form), 0);
    PreviewProbe::NextPageButton(*form)->click();
    EXPECT_EQ(PreviewProbe::PageIndex(*form), 1);
    PreviewProbe::FitHeightButton(*form)->click();
    // Zoom modes by button: 2 is the height, 1 the width and 0 is 100%.
    EXPECT_EQ(PreviewProbe::ZoomMode(*form), 2);
    PreviewProbe::FitWidthButton(*form)->click();
    EXPECT_EQ(PreviewProbe::ZoomMode(*form), 1);
    PreviewProbe::ActualSizeButton(*form)->click();
    EXPECT_EQ(PreviewProbe::ZoomMode(*form), 0);
    PreviewProbe::CloseButton(*form)->click();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(PreviewWindowTest, ZoomSizesTheImage) {
    AddPages(2);
    auto form = Open();
    EXPECT_EQ(ImageSize(*form), QSize(768, 1056));  // 0.16 x 4800 x 6600
    EXPECT_EQ(PreviewProbe::Image(*form)->size(), QSize(768, 1056));
    // With a width of 0 the expected value below would no longer show that room is left for the
    // bar.
    ASSERT_GT(PreviewProbe::VerticalBarWidth(*form), 0);

    PreviewProbe::DrawPage(*form, 1);
    // Room for the vertical bar is taken off whether or not it is showing. The height follows from
    // the page's shape: a width of 800 gives 800 * 6600 / 4800 = 1100.
    const int width = PreviewProbe::PageScrollArea(*form)->width() - PreviewProbe::VerticalBarWidth(*form);
    EXPECT_EQ(ImageSize(*form), QSize(width, static_cast<int>(std::nearbyint(width * 6600.0 / 4800))));
    // Paging keeps fitting the width.
    PreviewProbe::NextPageButton(*form)->click();
    EXPECT_EQ(PreviewProbe::ZoomMode(*form), 1);
    EXPECT_EQ(ImageSize(*form).width(), width);

    PreviewProbe::DrawPage(*form, 2);
    // The same the other way round: here the room for the horizontal bar is taken off, and a
    // height of 1100 gives a width of 800.
    const int height = PreviewProbe::PageScrollArea(*form)->height() - PreviewProbe::HorizontalBarHeight(*form);
    EXPECT_EQ(ImageSize(*form), QSize(static_cast<int>(std::nearbyint(height * 4800.0 / 6600)), height));
}

TEST_F(PreviewWindowTest, TheSheetsUnprintableStripStaysWhite) {
    device.paperCode = 9;  // A4: 4961 x 7016 dots, strips 80, 208, 81, 208 around the 4800 x 6600 page
    toolkit::PagePicture& page = pages.AddMetafile();
    page.SetSize(4800, 6600);
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(400);
    // The block character fills its cell with ink, so the ink begins close to the page's top left
    // corner and shows where the page was placed on the sheet.
    page.DrawText(font, {0, 0, 4800, 6600}, toolkit::DT_SINGLELINE, QString(QChar(0x2588)));  // a full block
    auto form = Open();
    // The image now covers the whole sheet: 4961 * 0.16 = 793.8 and 7016 * 0.16 = 1122.6, both
    // rounded to the nearest pixel.
    EXPECT_EQ(ImageSize(*form), QSize(794, 1123));
    // The page sits at R(794 * 80 / 4961) = 13, R(1123 * 208 / 7016) = 33.
    const QRect ink = InkBounds(PreviewProbe::Image(*form)->Picture());
    // On a blank picture the bounds below would be those of a null rectangle and say nothing.
    ASSERT_FALSE(ink.isEmpty());
    // Antialiasing may darken one pixel before the edge.
    EXPECT_GE(ink.left(), 13 - 1);
    // The upper limits leave some room between the text's origin and the glyph. Without the strips
    // the ink would begin near 0 and miss the lower limits of 12 and 32.
    EXPECT_LE(ink.left(), 13 + 8);
    EXPECT_GE(ink.top(), 33 - 1);
    EXPECT_LE(ink.top(), 33 + 16);
    // Pixel (5, 5) lies within the strips, which are 13 pixels wide on the left and 33 high at the
    // top.
    EXPECT_EQ(PreviewProbe::Image(*form)->Picture().pixel(5, 5), qRgb(255, 255, 255));
}

TEST_F(PreviewWindowTest, ResizingOnlyRecentres) {
    AddPages(1);
    auto form = Open();
    PreviewProbe::DrawPage(*form, 2);
    const QSize fitted = ImageSize(*form);
    // Making the window smaller must not fit the page again: the picture keeps the size it was
    // given by the last DrawPage, and just its position changes.
    form->resize(form->width() - 100, form->height() - 150);
    QApplication::processEvents();
    EXPECT_EQ(ImageSize(*form), fitted);
    EXPECT_EQ(PreviewProbe::ZoomMode(*form), 2);
    // The centring formula below holds for an image narrower than the view, so that is made sure
    // of first.
    ASSERT_LT(PreviewProbe::Image(*form)->width(), View(*form).width());
    EXPECT_EQ(PreviewProbe::Image(*form)->x(), (View(*form).width() - PreviewProbe::Image(*form)->width()) / 2);
    // The picture was fitted to the old height and is now taller than the view, so it starts at
    // the top instead of being centred.
    EXPECT_EQ(PreviewProbe::Image(*form)->y(), 0);
    EXPECT_EQ(VBar(*form).value(), 0);
}

TEST_F(PreviewWindowTest, ASmallPageIsCentredAndDoesNotDrag) {
    AddPages(1, 480, 660);  // 77 x 106 pixels at 100%
    auto form = Open();
    // 480 * 0.16 = 76.8 and 660 * 0.16 = 105.6, rounded to 77 and 106.
    ASSERT_EQ(ImageSize(*form), QSize(77, 106));
    EXPECT_EQ(PreviewProbe::Image(*form)->pos(),
              QPoint((View(*form).width() - 77) / 2, (View(*form).height() - 106) / 2));
    const QPoint before = PreviewProbe::Image(*form)->pos();
    // A move with no button held is what sets the cursor. With nothing to scroll it stays an arrow
    // and offers no drag.
    Mouse(PreviewProbe::Image(*form), QEvent::MouseMove, QPoint(10, 10), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(PreviewProbe::Image(*form)->cursor().shape(), Qt::ArrowCursor);
    Mouse(PreviewProbe::Image(*form), QEvent::MouseButtonPress, QPoint(40, 50), Qt::LeftButton, Qt::LeftButton);
    Mouse(PreviewProbe::Image(*form), QEvent::MouseMove, QPoint(10, 10), Qt::NoButton, Qt::LeftButton);
    // The press is still recorded on a page that fits; it is the move that must have no effect.
    EXPECT_EQ(PreviewProbe::DragStart(*form), QPoint(40, 50));
    EXPECT_EQ(PreviewProbe::Image(*form)->pos(), before);
    EXPECT_EQ(HBar(*form).value(), 0);
    EXPECT_EQ(VBar(*form).value(), 0);
}

TEST_F(PreviewWindowTest, DraggingKeepsTheGrabbedPointUnderThePointer) {
    // Has to come before the cursor is checked: a number that is not registered yields the arrow,
    // and the bitmap check below would fail.
    toolkit::RegisterOpenHandCursor();
    AddPages(1);
    auto form = Open();
    form->resize(400, 400);  // the 768 x 1056 page fits neither way
    QApplication::processEvents();
    // Without a range in both directions the bars could not follow the drag, and their values
    // would stay at 0.
    ASSERT_GT(HBar(*form).maximum(), 0);
    ASSERT_GT(VBar(*form).maximum(), 0);

    Mouse(PreviewProbe::Image(*form), QEvent::MouseMove, QPoint(300, 200), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(PreviewProbe::Image(*form)->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(PreviewProbe::Image(*form)->cursor().hotSpot(), QPoint(15, 15));

    QWidget* view = PreviewProbe::PageScrollArea(*form)->viewport();
    Mouse(PreviewProbe::Image(*form), QEvent::MouseButtonPress, QPoint(300, 200), Qt::LeftButton, Qt::LeftButton);
    // The pointer moves 10 left and 50 up over the view.
    const QPoint pointer = PreviewProbe::Image(*form)->mapTo(view, QPoint(290, 150));
    Mouse(PreviewProbe::Image(*form), QEvent::MouseMove, QPoint(290, 150), Qt::NoButton, Qt::LeftButton);
    // The bars move by the grabbed point less the pointer: 300 - 290 = 10 and 200 - 150 = 50.
    EXPECT_EQ(HBar(*form).value(), 10);
    EXPECT_EQ(VBar(*form).value(), 50);
    // Seen from the view the pointer has stayed where it was, and the image has slid until the
    // grabbed point lies beneath it again.
    EXPECT_EQ(PreviewProbe::Image(*form)->mapFrom(view, pointer), QPoint(300, 200));
    // The start point is in image coordinates and is not moved along during a drag. Updating it on
    // each move would make the page drift away from the pointer.
    EXPECT_EQ(PreviewProbe::DragStart(*form), QPoint(300, 200));

    // Far past the edge the box stops at its range.
    Mouse(PreviewProbe::Image(*form), QEvent::MouseMove,
          PreviewProbe::Image(*form)->mapFrom(view, QPoint(-5000, -5000)), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(HBar(*form).value(), HBar(*form).maximum());
    EXPECT_EQ(VBar(*form).value(), VBar(*form).maximum());
}

TEST_F(PreviewWindowTest, TheWheelScrollsVerticallyOnly) {
    AddPages(1);
    auto form = Open();
    // Two notches of 120 are scrolled below. With a shorter range the bar would stop early and the
    // values would not match.
    ASSERT_GT(VBar(*form).maximum(), 240);
    // Sent wheel events do not travel to the parents as the user's do: send
    // them where the window catches them, the view and the window itself.
    QWidget* view = PreviewProbe::PageScrollArea(*form)->viewport();
    Wheel(view, QPoint(0, 120));  // away from the user, at the top already
    EXPECT_EQ(VBar(*form).value(), 0);
    // One notch towards the user scrolls down by 120 pixels, the same number as the angle.
    Wheel(view, QPoint(0, -120));
    EXPECT_EQ(VBar(*form).value(), 120);
    Wheel(form.get(), QPoint(0, -120));
    EXPECT_EQ(VBar(*form).value(), 240);
    // Over the bar itself a notch must also move by exactly 120. If the bar handled the event a
    // second time, it would move further than that.
    Wheel(PreviewProbe::PageScrollArea(*form)->verticalScrollBar(), QPoint(0, 120));
    EXPECT_EQ(VBar(*form).value(), 120);
    form->resize(400, form->height());
    QApplication::processEvents();
    // The horizontal bar needs a range here, or its value of 0 after the sideways turn would prove
    // nothing.
    ASSERT_GT(HBar(*form).maximum(), 0);
    Wheel(view, QPoint(-120, 0));
    EXPECT_EQ(HBar(*form).value(), 0);
    EXPECT_EQ(VBar(*form).value(), 0);
}

TEST_F(PreviewWindowTest, KeysPageScrollAndClose) {
    AddPages(3);
    auto form = Open();
    PreviewProbe::FitWidthButton(*form)->click();  // paging keeps the zoom
    struct Step {
        Qt::Key key;
        int page;
    };
    // Starting on page 0, the third PageDown stays on the last page and the second PageUp on the
    // first: the keys stop at the ends and do not wrap round.
    const Step steps[] = {{Qt::Key_PageDown, 1}, {Qt::Key_PageDown, 2}, {Qt::Key_PageDown, 2}, {Qt::Key_PageUp, 1},
                          {Qt::Key_Home, 0},     {Qt::Key_PageUp, 0},   {Qt::Key_End, 2}};
    for (const Step& step : steps) {
        QTest::keyClick(form.get(), step.key);
        EXPECT_EQ(PreviewProbe::PageIndex(*form), step.page) << step.key;
        EXPECT_EQ(PreviewProbe::ZoomMode(*form), 1);
    }

    // Page size at 100% in a narrow window gives both bars a range, which the arrow keys need.
    PreviewProbe::ActualSizeButton(*form)->click();
    form->resize(400, form->height());
    QApplication::processEvents();
    ASSERT_GT(HBar(*form).maximum(), 0);
    ASSERT_GT(VBar(*form).maximum(), 0);
    QTest::keyClick(form.get(), Qt::Key_Down);
    QTest::keyClick(form.get(), Qt::Key_Down);
    // An arrow key moves by the bar's own single step, so the expected values are taken from the
    // bar and not written out.
    EXPECT_EQ(VBar(*form).value(), 2 * VBar(*form).singleStep());
    QTest::keyClick(form.get(), Qt::Key_Up);
    EXPECT_EQ(VBar(*form).value(), VBar(*form).singleStep());
    QTest::keyClick(form.get(), Qt::Key_Right);
    EXPECT_EQ(HBar(*form).value(), HBar(*form).singleStep());
    QTest::keyClick(form.get(), Qt::Key_Left);
    EXPECT_EQ(HBar(*form).value(), 0);
    // Still the page that End went to: the arrow keys scroll and do not turn pages.
    EXPECT_EQ(PreviewProbe::PageIndex(*form), 2);

    // Escape closes the modal window as "Close" does.
    bool closed = false;
    // Queued beforehand, because ShowStringsPreview does not return until its window is closed.
    QTimer::singleShot(0, [&] {
        auto* modal = dynamic_cast<PreviewWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(modal, nullptr);
        QTest::keyClick(modal, Qt::Key_Escape);
        closed = !modal->isVisible();
        // If Escape did nothing, the modal loop would never end; closing the window here lets the
        // test go on and report it.
        if (!closed) modal->close();
    });
    PreviewWindow::ShowStringsPreview(MetricsOf(device), pages);
    EXPECT_TRUE(closed);
}

TEST_F(PreviewWindowTest, CtrlPlusAndMinusStepThroughTheSizes) {
    AddPages(1);
    auto form = Open();
    std::vector<int> widths;
    // Which of the sizes is the largest depends on the window, so the widths are measured and
    // sorted and no order is assumed.
    for (QToolButton* size : {PreviewProbe::FitHeightButton(*form), PreviewProbe::FitWidthButton(*form),
                              PreviewProbe::ActualSizeButton(*form)}) {
        size->click();
        widths.push_back(PreviewProbe::Image(*form)->width());
    }
    std::sort(widths.begin(), widths.end());
    // Two modes may happen to give the same width, and a key press is expected to move on to a
    // different one. Duplicates therefore count as one step.
    widths.erase(std::unique(widths.begin(), widths.end()), widths.end());
    ASSERT_GT(widths.size(), 1u);
    // One press more than is needed: with three widths two reach the smallest, and the third must
    // leave it there.
    for (std::size_t i = 0; i < widths.size(); ++i) QTest::keyClick(form.get(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(PreviewProbe::Image(*form)->width(), widths.front());
    // Starts at 1 because the smallest size is already showing; each press must reach the next
    // width.
    for (std::size_t i = 1; i < widths.size(); ++i) {
        QTest::keyClick(form.get(), Qt::Key_Plus, Qt::ControlModifier);
        EXPECT_EQ(PreviewProbe::Image(*form)->width(), widths[i]);
    }
    // The largest size is showing already, so this press must neither go beyond it nor start again
    // at the smallest.
    QTest::keyClick(form.get(), Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(PreviewProbe::Image(*form)->width(), widths.back());
    QTest::keyClick(form.get(), Qt::Key_Minus);  // without Ctrl: no zoom
    EXPECT_EQ(PreviewProbe::Image(*form)->width(), widths.back());
}

TEST_F(PreviewWindowTest, FirstShowSizesTheWindow) {
    AddPages(1);
    auto form = Open();
    const QRect screen = form->screen()->geometry();
    // The picture at 100% is 768 wide. The bar and 16 more pixels are added, and a narrower screen
    // sets the limit.
    EXPECT_EQ(form->frameGeometry().width(),
              std::min(screen.width(), 768 + PreviewProbe::VerticalBarWidth(*form) + 16));
    // The division comes first and drops the remainder: a screen 800 high gives 133 * 5 = 665,
    // while multiplying first would give 666.
    EXPECT_EQ(form->frameGeometry().height(), screen.height() / 6 * 5);
    EXPECT_EQ(PreviewProbe::ToolPanel(*form)->height(), 29);
    EXPECT_EQ(PreviewProbe::StatusBar(*form)->height(), 19);
}

TEST_F(PreviewWindowTest, AnErrorInAHandlerIsShownAndTheWindowStays) {
    AddPages(2);
    auto form = Open();
    std::vector<std::string> errors;
    // Collects the text that would otherwise appear in a box and wait for a user.
    toolkit::ScopedMessageBoxHook hook([&](toolkit::MessageKind, const std::string&, const std::string& text) {
        errors.push_back(text);
    });
    // Set after Open, which draws the first page itself and would already fail there.
    pages.failing = true;
    // The exception has to be caught within the click's handler, as Qt does not support exceptions
    // passing through its event handling.
    PreviewProbe::NextPageButton(*form)->click();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "page lost");
    EXPECT_TRUE(form->isVisible());
}

TEST_F(PreviewWindowTest, ShowStringsPreviewIsModalAndCleansUp) {
    AddPages(2);
    int seen = 0;
    QTimer::singleShot(0, [&] {
        auto* form = dynamic_cast<PreviewWindow*>(QApplication::activeModalWidget());
        // A fatal check inside the lambda leaves just the lambda. The counter checked after the
        // call shows that the steps got past this point.
        ASSERT_NE(form, nullptr);
        ++seen;
        EXPECT_EQ(PreviewProbe::PageIndex(*form), 0);
        EXPECT_EQ(PreviewProbe::ZoomMode(*form), 0);
        EXPECT_EQ(ImageSize(*form), QSize(768, 1056));
        PreviewProbe::CloseButton(*form)->click();
    });
    PreviewWindow::ShowStringsPreview(MetricsOf(device), pages);
    EXPECT_EQ(seen, 1);
    // Hidden windows are listed too, so this proves that the preview was destroyed and not merely
    // closed.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(dynamic_cast<PreviewWindow*>(w), nullptr);

    // Drawing the first page fails: the error passes out and no window is left.
    pages.failing = true;
    // No timer is needed to close anything: the first page is drawn before the modal loop starts,
    // so the call must throw without waiting.
    EXPECT_THROW(PreviewWindow::ShowStringsPreview(MetricsOf(device), pages), std::runtime_error);
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(dynamic_cast<PreviewWindow*>(w), nullptr);
}

TEST_F(PreviewWindowTest, PreviewLaysOutThenShowsOrIsCancelled) {
    toolkit::StringList lines;
    for (int i = 0; i < 200; ++i) lines.Add("line " + std::to_string(i));
    printer.SetLineNumber(true);

    int expectedPages = 0;
    {
        // A trial layout of the same lines with the same settings gives the page count that the
        // label must show later. The progress dialog is off just for this and on again for the
        // cancel case below.
        TMetaFileList laidOut;
        printer.ShowProgressDialog = false;
        ASSERT_TRUE(printer.CreatePages(lines, MetricsOf(device), laidOut, "x"));
        printer.ShowProgressDialog = true;
        expectedPages = laidOut.Count();
        ASSERT_GT(expectedPages, 1);
    }

    // The user closes the window. Page creation lets events through, so the
    // check waits for the window itself.
    std::string label;
    // Tries again every millisecond until the preview is the active modal window. It refers to
    // itself and to the label by reference, which holds because Preview returns only after the
    // window is closed.
    std::function<void()> look = [&] {
        if (auto* form = dynamic_cast<PreviewWindow*>(QApplication::activeModalWidget())) {
            label = PreviewProbe::PageNumberLabel(*form)->text().toStdString();
            form->close();
        } else {
            QTimer::singleShot(1, look);
        }
    };
    QTimer::singleShot(0, look);
    // True means that the pages were made and shown; closing the window is not a cancel.
    EXPECT_TRUE(printer.Preview(lines, device));
    char expected[32];
    std::snprintf(expected, sizeof expected, "  1 / %3d", expectedPages);
    EXPECT_EQ(label, expected);

    // The user cancels while the pages are made: no window.
    bool previewShown = false;
    QString caption;
    // Fires while the pages are being made, when page creation lets events through. The progress
    // dialog is searched for among all top-level widgets, so it need not be the active modal one.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* progress = dynamic_cast<PrintProgressDialog*>(w); progress && progress->isVisible()) {
                caption = ProgressProbe::CaptionLabel(*progress)->text();
                ProgressProbe::CancelButton(*progress)->click();
            }
    });
    // Looks for a preview every 5 milliseconds. One that opened in spite of the cancel would block
    // the test, so it is noted and closed.
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (auto* form = dynamic_cast<PreviewWindow*>(QApplication::activeModalWidget())) {
            previewShown = true;
            form->close();
        }
    });
    guard.start(5);
    EXPECT_FALSE(printer.Preview(lines, device));
    guard.stop();
    EXPECT_FALSE(previewShown);
    EXPECT_EQ(caption, QString::fromUtf8("プレビューを作成中"));
}

TEST(CursorTable, OpenHandIsRegisteredUnderItsNumber) {
    // A number that was never registered gives the arrow, not an error.
    EXPECT_EQ(toolkit::CursorOf(12345).shape(), Qt::ArrowCursor);
    toolkit::RegisterOpenHandCursor();
    const QCursor hand = toolkit::CursorOf(toolkit::crOpenHand);
    // Fatal, because the bitmap and mask read below belong to a bitmap cursor; other shapes have
    // none to compare.
    ASSERT_EQ(hand.shape(), Qt::BitmapCursor);
    EXPECT_EQ(hand.hotSpot(), QPoint(15, 15));
    const QImage bits = hand.bitmap().toImage();
    const QImage mask = hand.mask().toImage();
    ASSERT_EQ(bits.size(), QSize(32, 32));
    // Compares two pixels with each other instead of with a fixed index, so the check does not
    // depend on which index stands for opaque.
    EXPECT_EQ(mask.pixelIndex(0, 0) == mask.pixelIndex(15, 15), false);  // transparent corner, opaque palm
    EXPECT_NE(bits.pixelIndex(15, 15), bits.pixelIndex(15, 23));        // white palm, black edge
}

}  // namespace
