/*
 * Lays out a print job as page pictures and shows them in a modal window with paging, three zoom
 * modes and scrolling. Paging goes through GotoPage, which sets the page index and ends in
 * DrawPage; the zoom commands call DrawPage directly. DrawPage takes its size from PictureSize,
 * paints the page and has CenterImage place it. FitToScreen runs at the first show and supplies
 * the scroll bar sizes that PictureSize and CenterImage subtract. Button, key, mouse and wheel
 * handlers run inside Guarded, so a std::exception ends in an error box instead of escaping into
 * Qt's event loop.
 */
#include "preview_window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <utility>

#include "canvas.h"
#include "cursors.h"
#include "design_window.h"
#include "message_box.h"
#include "page_picture.h"
#include "rounding.h"
#include "sjis_unicode.h"
#include "strings_printer.h"
#include "toolkit_font.h"

namespace {

// Nearest integer, an exact half to the even neighbour.
int R(double x) { return toolkit::RoundHalfEven(x); }

enum class Glyph { First, Previous, Next, Last };

// The navigation glyphs: 20 x 20, black on transparent, drawn row by row so
// the triangles stay sharp and symmetric.
QIcon GlyphIcon(Glyph glyph) {
    // The alpha channel is needed twice: for the transparent ground, and below, where the disabled
    // form finds the glyph's pixels by their alpha.
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QRgb black = qRgb(0, 0, 0);
    // Two columns wide, x and x + 1, over the same rows 4 to 15 as the triangle.
    auto bar = [&](int x) {
        for (int y = 4; y <= 15; ++y) {
            image.setPixel(x, y, black);
            image.setPixel(x + 1, y, black);
        }
    };
    // A triangle of 12 rows with its base at column base and its tip (rows 9
    // and 10) five columns away at column tip.
    auto triangle = [&](int tip, int base) {
        for (int y = 4; y <= 15; ++y) {
            const int reach = std::min(y - 4, 15 - y);  // 0 at the base's ends, 5 at the tip
            // The difference is signed, so one formula serves both directions, and with the tip
            // five columns away the division is exact. In row 6 the reach is 2: tip 12 and base 7
            // end at column 9, tip 7 and base 12 at column 10.
            const int end = base + (tip - base) * reach / 5;
            for (int x = std::min(end, base); x <= std::max(end, base); ++x) image.setPixel(x, y, black);
        }
    };
    switch (glyph) {
        case Glyph::First:
            // Columns 5 and 6, then the triangle from 8 to 13, which leaves one empty column
            // between them. Last mirrors this with the triangle at 6 to 11 and the bar at 13 and
            // 14.
            bar(5);
            triangle(8, 13);
            break;
        case Glyph::Previous: triangle(7, 12); break;
        case Glyph::Next: triangle(12, 7); break;
        case Glyph::Last:
            triangle(11, 6);
            bar(13);
            break;
    }
    // Disabled, the glyph is grey over a white shadow one pixel down and
    // right; the style's own disabled form leaves black glyphs black.
    QImage disabled(20, 20, QImage::Format_ARGB32);
    disabled.fill(Qt::transparent);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            if (qAlpha(image.pixel(x, y)) == 0) continue;
            // Shadow pixels that would fall outside the image are dropped, since setPixel needs
            // valid coordinates.
            if (x + 1 < 20 && y + 1 < 20) disabled.setPixel(x + 1, y + 1, qRgb(255, 255, 255));
        }
    // The grey goes on after the whole shadow and covers it where the two overlap, so white
    // remains only along the lower right edges.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (qAlpha(image.pixel(x, y)) != 0) disabled.setPixel(x, y, qRgb(128, 128, 128));
    QIcon icon(QPixmap::fromImage(image));
    icon.addPixmap(QPixmap::fromImage(disabled), QIcon::Disabled);
    return icon;
}

QToolButton* FlatButton(QWidget* parent, const char* objectName, int left, int width) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    // A top of 2 and a height of 25 leave 2 pixels above and below in the 29 pixel tool panel.
    button->setGeometry(left, 2, width, 25);
    return button;
}

// The top panel's lowered inner bevel.
class BevelPanel : public QFrame {
public:
    explicit BevelPanel(QWidget* parent) : QFrame(parent) {
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Sunken);
        setLineWidth(1);
    }
};

// A raised line along the right edge.
class RightLineBevel : public QFrame {
public:
    explicit RightLineBevel(QWidget* parent) : QFrame(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QPalette& p = palette();
        painter.setPen(p.color(QPalette::Light));
        // The last two columns: a light one with a dark one to its right.
        painter.drawLine(width() - 2, 0, width() - 2, height() - 1);
        painter.setPen(p.color(QPalette::Dark));
        painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    }
};

}  // namespace

PageImage::PageImage(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);  // moves without a button set the cursor
    // Qt need not clear the background first, because paintEvent covers the exposed area with the
    // picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Starts a white picture and gives the widget the same size, so one picture pixel is one widget
// pixel. Negative sizes count as zero, and a zero size leaves a null picture, which paintEvent and
// DrawPage both test for. The white fill matters: DrawPage paints only inside the sheet's offsets,
// and the rest shows as blank paper.
void PageImage::NewPicture(int width, int height) {
    picture_ = QImage();
    width = std::max(0, width);
    height = std::max(0, height);
    if (width > 0 && height > 0) {
        picture_ = QImage(width, height, QImage::Format_RGB32);
        picture_.fill(Qt::white);
    }
    resize(width, height);
}

void PageImage::paintEvent(QPaintEvent* event) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    // Source and target rectangles are the same because picture and widget share their size, so
    // nothing is scaled here.
    painter.drawImage(event->rect(), picture_, event->rect());
}

void PageImage::mousePressEvent(QMouseEvent* event) {
    if (OnMouseDown) OnMouseDown(event);
}

void PageImage::mouseMoveEvent(QMouseEvent* event) {
    if (OnMouseMove) OnMouseMove(event);
}

// Runs handler at once and shows a std::exception as an error box over this window. Exceptions of
// other types pass through.
template <typename F>
void PreviewWindow::Guarded(F&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        toolkit::ShowErrorBox(this, e);
    }
}

// Builds the window without drawing a page; GotoPage or DrawPage must follow. The address of pages
// is kept, so the list must outlive the window.
PreviewWindow::PreviewWindow(const DeviceMetrics& metrics, TMetaFileList& pages) : metrics_(metrics), pages_(&pages) {
    setObjectName(QStringLiteral("previewWindow"));
    setWindowTitle(QStringLiteral("Preview"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    setFont(toolkit::DesignFont("ＭＳ Ｐゴシック", 12));
    resize(520, 459);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    toolPanel_ = new BevelPanel(this);
    toolPanel_->setObjectName(QStringLiteral("toolPanel"));
    toolPanel_->setFixedHeight(29);
    pageNumberBevel_ = new RightLineBevel(toolPanel_);
    pageNumberBevel_->setObjectName(QStringLiteral("pageNumberBevel"));
    pageNumberBevel_->setGeometry(2, 2, 68, 25);
    pageNumberLabel_ = new QLabel(toolPanel_);
    pageNumberLabel_->setObjectName(QStringLiteral("pageNumberLabel"));
    pageNumberLabel_->move(8, 8);

    // Each button starts where its left neighbour ends: the page number's bevel at 2 + 68 = 70,
    // this one at 70 + 25 = 95, and so on up to 340 + 85 = 425 for Close.
    firstPageButton_ = FlatButton(toolPanel_, "firstPageButton", 70, 25);
    previousPageButton_ = FlatButton(toolPanel_, "previousPageButton", 95, 25);
    nextPageButton_ = FlatButton(toolPanel_, "nextPageButton", 120, 25);
    lastPageButton_ = FlatButton(toolPanel_, "lastPageButton", 145, 25);
    const Glyph glyphs[] = {Glyph::First, Glyph::Previous, Glyph::Next, Glyph::Last};
    QToolButton* navigation[] = {firstPageButton_, previousPageButton_, nextPageButton_, lastPageButton_};
    for (int i = 0; i < 4; ++i) {
        navigation[i]->setIcon(GlyphIcon(glyphs[i]));
        navigation[i]->setIconSize(QSize(20, 20));
    }
    fitHeightButton_ = FlatButton(toolPanel_, "fitHeightButton", 170, 85);
    fitHeightButton_->setText(QStringLiteral("Adjust Height"));
    fitWidthButton_ = FlatButton(toolPanel_, "fitWidthButton", 255, 85);
    fitWidthButton_->setText(QStringLiteral("Adjust Width"));
    actualSizeButton_ = FlatButton(toolPanel_, "actualSizeButton", 340, 85);
    actualSizeButton_->setText(QStringLiteral("100%"));
    closeButton_ = FlatButton(toolPanel_, "closeButton", 425, 85);
    closeButton_->setText(QStringLiteral("Close"));
    layout->addWidget(toolPanel_);

    pagePanel_ = new QFrame(this);
    pagePanel_->setObjectName(QStringLiteral("pagePanel"));
    auto* inner = new QVBoxLayout(pagePanel_);
    inner->setContentsMargins(2, 2, 2, 2);
    inner->setSpacing(0);
    pageScrollArea_ = new QScrollArea(pagePanel_);
    pageScrollArea_->setObjectName(QStringLiteral("pageScrollArea"));
    pageScrollArea_->setFrameShape(QFrame::NoFrame);
    pageScrollArea_->setFocusPolicy(Qt::NoFocus);
    // The scroll area must leave the inner widget's size alone, because CenterImage sets it.
    pageScrollArea_->setWidgetResizable(false);
    scrolledArea_ = new QWidget(pageScrollArea_);
    pageImage_ = new PageImage(scrolledArea_);
    pageImage_->setObjectName(QStringLiteral("pageImage"));
    // A provisional size until DrawPage gives the image its real one.
    pageImage_->resize(508, 380);
    scrolledArea_->resize(pageImage_->size());
    pageScrollArea_->setWidget(scrolledArea_);
    inner->addWidget(pageScrollArea_);
    layout->addWidget(pagePanel_, 1);

    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName(QStringLiteral("statusBar"));
    statusBar_->setFixedHeight(19);
    layout->addWidget(statusBar_);

    using Handler = void (PreviewWindow::*)();
    const std::pair<QToolButton*, Handler> clicks[] = {
        {firstPageButton_, &PreviewWindow::ShowFirstPage},   {previousPageButton_, &PreviewWindow::ShowPreviousPage},
        {nextPageButton_, &PreviewWindow::ShowNextPage},     {lastPageButton_, &PreviewWindow::ShowLastPage},
        {fitHeightButton_, &PreviewWindow::FitHeight},       {fitWidthButton_, &PreviewWindow::FitWidth},
        {actualSizeButton_, &PreviewWindow::ShowActualSize}, {closeButton_, &PreviewWindow::CloseWindow},
    };
    // The member pointer is copied into the closure, since the clicks table is gone once the
    // constructor returns.
    for (const auto& [button, handler] : clicks)
        connect(button, &QToolButton::clicked, this, [this, h = handler] { Guarded([this, h] { (this->*h)(); }); });
    // PageImage hands its mouse events on unchanged, so their positions are relative to the image
    // and not to the window. DragPage depends on that.
    pageImage_->OnMouseDown = [this](QMouseEvent* e) { Guarded([this, e] { StartDrag(e); }); };
    pageImage_->OnMouseMove = [this](QMouseEvent* e) { Guarded([this, e] { DragPage(e); }); };
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::ShowStringsPreview(const DeviceMetrics& metrics, TMetaFileList& pages) {
    // Destroyed on every way out, also when drawing the first page fails.
    const auto form = std::make_unique<PreviewWindow>(metrics, pages);
    form->GotoPage(0);
    // Opens at actual size, whatever mode GotoPage has just drawn in.
    form->DrawPage(0);
    // Blocks until the window is closed, so the caller's page list stays alive while the window
    // uses it.
    form->exec();
}

// Clamps index to the existing pages, so callers may step past either end: with 10 pages, 10
// becomes 9 and -1 becomes 0. The Page Up and Page Down keys rely on this, as they work even where
// the buttons are disabled. There must be at least one page, because DrawPage looks one up.
void PreviewWindow::GotoPage(int index) {
    const int count = pages_->Count();
    pageIndex_ = std::max(0, std::min(index, count - 1));
    char text[32];
    // An int takes at most 11 characters, so the text needs no more than 26 bytes with its
    // terminator.
    std::snprintf(text, sizeof text, "%3d / %3d", pageIndex_ + 1, count);
    pageNumberLabel_->setText(QString::fromLatin1(text));
    pageNumberLabel_->adjustSize();
    firstPageButton_->setEnabled(pageIndex_ > 0);
    previousPageButton_->setEnabled(pageIndex_ > 0);
    nextPageButton_->setEnabled(pageIndex_ < count - 1);
    lastPageButton_->setEnabled(pageIndex_ < count - 1);
    // The label and the buttons show the new state while the page is drawn.
    repaint();
    DrawPage(zoomMode_);
}

// Gives the pixel size of the whole sheet, which is the page picture plus the offsets on its four
// sides. Mode 1 fits the width, mode 2 the height, and other values use the screen to printer
// ratio. The fitting modes measure the scroll area as it is now, so their result changes with the
// window. A sheet without width or height leaves the derived side at 0, and then no picture is
// made.
QSize PreviewWindow::PictureSize(uint8_t zoomMode) const {
    const toolkit::PagePicture& page = pages_->GetMetafile(pageIndex_);
    const toolkit::Rect& offsets = metrics_.offsets;
    const double sheetWidth = page.Width() + offsets.left + offsets.right;
    const double sheetHeight = page.Height() + offsets.top + offsets.bottom;
    int width = 0;
    int height = 0;
    switch (zoomMode) {
        case 1:
            // The vertical bar's width is kept free, so a page taller than the view still fits
            // across beside the bar. With 800 pixels left, a sheet of 4960 x 7016 becomes 800 x
            // 1132.
            width = pageScrollArea_->width() - verticalBarWidth_;
            if (sheetWidth > 0) height = R(width * sheetHeight / sheetWidth);
            break;
        case 2:
            // Likewise keeps the horizontal bar's height free for a sheet wider than the view.
            height = pageScrollArea_->height() - horizontalBarHeight_;
            if (sheetHeight > 0) width = R(height * sheetWidth / sheetHeight);
            break;
        default: {
            const double s = metrics_.ScreenPrinterRatio();
            width = R(s * sheetWidth);
            height = R(s * sheetHeight);
            break;
        }
    }
    return {width, height};
}

// Looks for the nearest width beyond the current one in the wanted direction. If modes 0, 1 and 2
// are 600, 800 and 450 wide and mode 2 is shown, zooming in picks mode 0, then mode 1, and then
// does nothing.
void PreviewWindow::Zoom(bool larger) {
    // The three sizes in the order of their widths, whichever that is in this window.
    const int now = PictureSize(zoomMode_).width();
    int best = -1;
    for (uint8_t mode = 0; mode < 3; ++mode) {
        const int width = PictureSize(mode).width();
        // A mode of equal width is skipped too, so a step does not redraw the page at the same
        // size.
        if (larger ? width <= now : width >= now) continue;
        if (best < 0 || (larger ? width < PictureSize(static_cast<uint8_t>(best)).width()
                                : width > PictureSize(static_cast<uint8_t>(best)).width()))
            best = mode;
    }
    if (best >= 0) DrawPage(static_cast<uint8_t>(best));
}

// Redraws the current page in zoomMode and scrolls back to its top left corner. The whole page is
// painted once into the image, so later scrolling and repainting only copy pixels.
void PreviewWindow::DrawPage(uint8_t zoomMode) {
    // Kept so that GotoPage draws the next page in the same mode.
    zoomMode_ = zoomMode;
    const toolkit::PagePicture& page = pages_->GetMetafile(pageIndex_);
    const double w = page.Width();
    const double h = page.Height();
    const toolkit::Rect& offsets = metrics_.offsets;
    const double sheetWidth = w + offsets.left + offsets.right;
    const double sheetHeight = h + offsets.top + offsets.bottom;
    const QSize size = PictureSize(zoomMode);
    const int width = size.width();
    const int height = size.height();

    // Must come before Picture() is used, since it replaces the image that the painter draws on.
    pageImage_->NewPicture(width, height);
    QImage& picture = pageImage_->Picture();
    if (!picture.isNull() && sheetWidth > 0 && sheetHeight > 0) {
        const double x = width;
        const double y = height;
        // The edges of the printed area within the sheet, each scaled from the sheet's origin and
        // rounded once, so rounding errors do not add up. A sheet 1000 wide with offsets of 50
        // left and right, drawn 500 pixels wide, puts the page between 25 and 475.
        const toolkit::Rect target{R(x * offsets.left / sheetWidth), R(y * offsets.top / sheetHeight),
                                   R((w + offsets.left) * x / sheetWidth), R((h + offsets.top) * y / sheetHeight)};
        QPainter painter(&picture);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                               QPainter::SmoothPixmapTransform);
        page.StretchDraw(painter, target);
    }
    pageImage_->update();
    CenterImage();
}

// Works out which scroll bars the image needs, sizes the scrolled area to match and puts the image
// in its middle. It must run after a change of the image, the window or the known bar sizes.
void PreviewWindow::CenterImage() {
    pageScrollArea_->horizontalScrollBar()->setValue(0);
    pageScrollArea_->verticalScrollBar()->setValue(0);
    // The bars the image needs, each one narrowing the view for the other.
    const QSize box = pageScrollArea_->size();
    const QSize image = pageImage_->size();
    bool horizontal = image.width() > box.width();
    bool vertical = image.height() > box.height() - (horizontal ? horizontalBarHeight_ : 0);
    // Asked again now that the vertical bar is known. In a box of 500 x 400 with bars of 17, an
    // image of 490 x 600 first needs only the vertical bar, but that leaves 483 columns, so it
    // needs the horizontal one too.
    horizontal = image.width() > box.width() - (vertical ? verticalBarWidth_ : 0);
    vertical = image.height() > box.height() - (horizontal ? horizontalBarHeight_ : 0);
    const int visibleWidth = box.width() - (vertical ? verticalBarWidth_ : 0);
    const int visibleHeight = box.height() - (horizontal ? horizontalBarHeight_ : 0);
    // An image of 600 in a view of 800 starts at 100. One that is too large starts at 0, since a
    // negative position could not be reached by scrolling.
    const int left = visibleWidth < image.width() ? 0 : (visibleWidth - image.width()) / 2;
    const int top = visibleHeight < image.height() ? 0 : (visibleHeight - image.height()) / 2;
    // The box scrolls its client area, which holds the image where it sits.
    scrolledArea_->resize(std::max(visibleWidth, image.width()), std::max(visibleHeight, image.height()));
    pageImage_->move(left, top);
}

// Reads the style's scroll bar sizes, then sizes and centres the window for the page already
// drawn.
void PreviewWindow::FitToScreen() {
    verticalBarWidth_ = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, pageScrollArea_->verticalScrollBar());
    horizontalBarHeight_ =
        style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, pageScrollArea_->horizontalScrollBar());
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // Sizes count the window's frame, where the window system has one.
    const QSize frame = frameGeometry().size() - size();
    // Room for the image, the vertical bar and 16 pixels more, but not wider than the screen.
    const int outerWidth = std::min(area.width(), pageImage_->width() + verticalBarWidth_ + 16);
    // Five sixths of the screen height, dividing first in whole numbers: 1080 gives 900, 1000
    // gives 166 * 5 = 830.
    const int outerHeight = area.height() / 6 * 5;
    resize(outerWidth - frame.width(), outerHeight - frame.height());
    move(area.x() + (area.width() - outerWidth) / 2, area.y() + (area.height() - outerHeight) / 2);
    if (!wheelAttached_) {
        // Also opens wheelEvent, which swallows the wheel without scrolling until this is set.
        wheelAttached_ = true;
        // The box and its bars would scroll by their own steps, and sideways.
        pageScrollArea_->viewport()->installEventFilter(this);
        pageScrollArea_->horizontalScrollBar()->installEventFilter(this);
        pageScrollArea_->verticalScrollBar()->installEventFilter(this);
    }
    // The first page was placed before the bars' sizes were known.
    CenterImage();
}

void PreviewWindow::ShowFirstPage() { GotoPage(0); }
void PreviewWindow::ShowPreviousPage() { GotoPage(pageIndex_ - 1); }
void PreviewWindow::ShowNextPage() { GotoPage(pageIndex_ + 1); }
void PreviewWindow::ShowLastPage() { GotoPage(pages_->Count() - 1); }
void PreviewWindow::FitHeight() { DrawPage(2); }
void PreviewWindow::FitWidth() { DrawPage(1); }
void PreviewWindow::ShowActualSize() { DrawPage(0); }
void PreviewWindow::CloseWindow() { close(); }

// Keeps the grabbed point in image coordinates for the moves that follow.
void PreviewWindow::StartDrag(QMouseEvent* event) { dragStart_ = event->position().toPoint(); }

// A bar's maximum is 0 when the view holds the whole scrolled area in that direction.
bool PreviewWindow::PageDoesNotFit() const {
    return pageScrollArea_->horizontalScrollBar()->maximum() > 0 || pageScrollArea_->verticalScrollBar()->maximum() > 0;
}

void PreviewWindow::DragPage(QMouseEvent* event) {
    if (!PageDoesNotFit()) {
        pageImage_->unsetCursor();
        return;
    }
    if (event->buttons() & Qt::LeftButton) {
        // The image moves with the scroll, so the grabbed point stays under the pointer.
        const QPoint at = event->position().toPoint();
        QScrollBar* horizontal = pageScrollArea_->horizontalScrollBar();
        QScrollBar* vertical = pageScrollArea_->verticalScrollBar();
        // Grabbed at 200 and moved to 180, a bar at 50 goes to 70. The image shifts 20 to the
        // left, so the pointer is over its point 200 again, and dragStart_ needs no update during
        // the drag.
        horizontal->setValue(horizontal->value() + dragStart_.x() - at.x());
        vertical->setValue(vertical->value() + dragStart_.y() - at.y());
    } else {
        pageImage_->setCursor(toolkit::CursorOf(toolkit::crOpenHand));
    }
}

// Scrolls one pixel per unit of the wheel's angle, so a usual notch of 120 moves the page 120
// pixels. Positive values scroll up, and setValue keeps the result within the bar's range.
void PreviewWindow::ScrollByWheel(int wheelDelta) {
    QScrollBar* vertical = pageScrollArea_->verticalScrollBar();
    vertical->setValue(vertical->value() - wheelDelta);
}

void PreviewWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window
    // returns. They must not undo a size or position the user has chosen.
    if (shown_ || event->spontaneous()) return;
    shown_ = true;
    Guarded([this] { FitToScreen(); });
}

void PreviewWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Only places the image anew. A fitted page keeps its size until the next DrawPage measures
    // the window again.
    Guarded([this] { CenterImage(); });
}

// Picks a handler in the switch and runs it once at the end under Guarded. Keys without a meaning
// here go to QDialog and return early, so handler is set whenever the end is reached.
void PreviewWindow::keyPressEvent(QKeyEvent* event) {
    // The paging and zoom buttons take no focus: the window pages and scrolls by the keys.
    const auto scroll = [](QScrollBar* bar, QAbstractSlider::SliderAction step) {
        return [bar, step] { bar->triggerAction(step); };
    };
    QScrollBar* vertical = pageScrollArea_->verticalScrollBar();
    QScrollBar* horizontal = pageScrollArea_->horizontalScrollBar();
    std::function<void()> handler;
    switch (event->key()) {
        case Qt::Key_PageDown: handler = [this] { ShowNextPage(); }; break;
        case Qt::Key_PageUp: handler = [this] { ShowPreviousPage(); }; break;
        case Qt::Key_Home: handler = [this] { ShowFirstPage(); }; break;
        case Qt::Key_End: handler = [this] { ShowLastPage(); }; break;
        case Qt::Key_Down: handler = scroll(vertical, QAbstractSlider::SliderSingleStepAdd); break;
        case Qt::Key_Up: handler = scroll(vertical, QAbstractSlider::SliderSingleStepSub); break;
        case Qt::Key_Right: handler = scroll(horizontal, QAbstractSlider::SliderSingleStepAdd); break;
        case Qt::Key_Left: handler = scroll(horizontal, QAbstractSlider::SliderSingleStepSub); break;
        case Qt::Key_Escape: handler = [this] { CloseWindow(); }; break;
        // Ctrl++ as the plus key gives it, with or without Shift, and on the keypad.
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            // Without Ctrl these keys mean nothing here and go to the dialog.
            if (!(event->modifiers() & Qt::ControlModifier)) return QDialog::keyPressEvent(event);
            handler = [this] { Zoom(true); };
            break;
        case Qt::Key_Minus:
            if (!(event->modifiers() & Qt::ControlModifier)) return QDialog::keyPressEvent(event);
            handler = [this] { Zoom(false); };
            break;
        default: QDialog::keyPressEvent(event); return;
    }
    event->accept();
    Guarded(handler);
}

// Takes the event in any case, so it does not travel on to a parent, and uses only its vertical
// part.
void PreviewWindow::wheelEvent(QWheelEvent* event) {
    event->accept();
    if (wheelAttached_) Guarded([this, event] { ScrollByWheel(event->angleDelta().y()); });
}

// Wheel events for the viewport and both bars are sent to wheelEvent. Returning true keeps them
// from their own handlers, so the page does not scroll twice.
bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Returns false without opening a window when CreatePages does not finish, and true once the
// preview has been closed. The same metrics serve for making the pages and for showing them, so
// offsets and scale agree.
bool TStringsPrinter::Preview(const toolkit::StringList& lines, toolkit::PrinterDevice& printer) {
    const DeviceMetrics metrics = MetricsOf(printer);
    TMetaFileList pages;
    if (!CreatePages(lines, metrics, pages, toolkit::SjisFromUtf8("プレビューを作成中"))) return false;
    PreviewWindow::ShowStringsPreview(metrics, pages);
    return true;
}
