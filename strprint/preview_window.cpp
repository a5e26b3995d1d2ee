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
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QRgb black = qRgb(0, 0, 0);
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
            const int end = base + (tip - base) * reach / 5;
            for (int x = std::min(end, base); x <= std::max(end, base); ++x) image.setPixel(x, y, black);
        }
    };
    switch (glyph) {
        case Glyph::First:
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
            if (x + 1 < 20 && y + 1 < 20) disabled.setPixel(x + 1, y + 1, qRgb(255, 255, 255));
        }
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
        painter.drawLine(width() - 2, 0, width() - 2, height() - 1);
        painter.setPen(p.color(QPalette::Dark));
        painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    }
};

}  // namespace

TPreviewImage::TPreviewImage(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);  // moves without a button set the cursor
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPreviewImage::NewPicture(int width, int height) {
    picture_ = QImage();
    width = std::max(0, width);
    height = std::max(0, height);
    if (width > 0 && height > 0) {
        picture_ = QImage(width, height, QImage::Format_RGB32);
        picture_.fill(Qt::white);
    }
    resize(width, height);
}

void TPreviewImage::paintEvent(QPaintEvent* event) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    painter.drawImage(event->rect(), picture_, event->rect());
}

void TPreviewImage::mousePressEvent(QMouseEvent* event) {
    if (OnMouseDown) OnMouseDown(event);
}

void TPreviewImage::mouseMoveEvent(QMouseEvent* event) {
    if (OnMouseMove) OnMouseMove(event);
}

template <typename F>
void TFormStrPreview::Guarded(F&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        toolkit::ShowErrorBox(this, e);
    }
}

TFormStrPreview::TFormStrPreview(const DeviceMetrics& metrics, TMetaFileList& pages)
    : Metrics(metrics), Pages(&pages) {
    setObjectName(QStringLiteral("FormStrPreview"));
    setWindowTitle(QStringLiteral("Preview"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    setFont(toolkit::DesignFont("ＭＳ Ｐゴシック", 12));
    resize(520, 459);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new BevelPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(29);
    Bevel1 = new RightLineBevel(Panel1);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(2, 2, 68, 25);
    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(8, 8);

    SpeedButton1 = FlatButton(Panel1, "SpeedButton1", 70, 25);
    SpeedButton2 = FlatButton(Panel1, "SpeedButton2", 95, 25);
    SpeedButton3 = FlatButton(Panel1, "SpeedButton3", 120, 25);
    SpeedButton4 = FlatButton(Panel1, "SpeedButton4", 145, 25);
    const Glyph glyphs[] = {Glyph::First, Glyph::Previous, Glyph::Next, Glyph::Last};
    QToolButton* navigation[] = {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4};
    for (int i = 0; i < 4; ++i) {
        navigation[i]->setIcon(GlyphIcon(glyphs[i]));
        navigation[i]->setIconSize(QSize(20, 20));
    }
    SpeedButton5 = FlatButton(Panel1, "SpeedButton5", 170, 85);
    SpeedButton5->setText(QStringLiteral("Adjust Height"));
    SpeedButton6 = FlatButton(Panel1, "SpeedButton6", 255, 85);
    SpeedButton6->setText(QStringLiteral("Adjust Width"));
    SpeedButton7 = FlatButton(Panel1, "SpeedButton7", 340, 85);
    SpeedButton7->setText(QStringLiteral("100%"));
    SpeedButton8 = FlatButton(Panel1, "SpeedButton8", 425, 85);
    SpeedButton8->setText(QStringLiteral("Close"));
    layout->addWidget(Panel1);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* inner = new QVBoxLayout(Panel2);
    inner->setContentsMargins(2, 2, 2, 2);
    inner->setSpacing(0);
    ScrollBox1 = new QScrollArea(Panel2);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setFocusPolicy(Qt::NoFocus);
    ScrollBox1->setWidgetResizable(false);
    boxClient_ = new QWidget(ScrollBox1);
    Image1 = new TPreviewImage(boxClient_);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->resize(508, 380);
    boxClient_->resize(Image1->size());
    ScrollBox1->setWidget(boxClient_);
    inner->addWidget(ScrollBox1);
    layout->addWidget(Panel2, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(19);
    layout->addWidget(StatusBar1);

    using Handler = void (TFormStrPreview::*)();
    const std::pair<QToolButton*, Handler> clicks[] = {
        {SpeedButton1, &TFormStrPreview::SpeedButton1Click}, {SpeedButton2, &TFormStrPreview::SpeedButton2Click},
        {SpeedButton3, &TFormStrPreview::SpeedButton3Click}, {SpeedButton4, &TFormStrPreview::SpeedButton4Click},
        {SpeedButton5, &TFormStrPreview::SpeedButton5Click}, {SpeedButton6, &TFormStrPreview::SpeedButton6Click},
        {SpeedButton7, &TFormStrPreview::SpeedButton7Click}, {SpeedButton8, &TFormStrPreview::SpeedButton8Click},
    };
    for (const auto& [button, handler] : clicks)
        connect(button, &QToolButton::clicked, this, [this, h = handler] { Guarded([this, h] { (this->*h)(); }); });
    Image1->OnMouseDown = [this](QMouseEvent* e) { Guarded([this, e] { Image1MouseDown(e); }); };
    Image1->OnMouseMove = [this](QMouseEvent* e) { Guarded([this, e] { Image1MouseMove(e); }); };
}

TFormStrPreview::~TFormStrPreview() = default;

void TFormStrPreview::ShowStringsPreview(const DeviceMetrics& metrics, TMetaFileList& pages) {
    // Destroyed on every way out, also when drawing the first page fails.
    const auto form = std::make_unique<TFormStrPreview>(metrics, pages);
    form->GotoPage(0);
    form->DrawPage(0);
    form->exec();
}

void TFormStrPreview::GotoPage(int index) {
    const int count = Pages->Count();
    PageIndex = std::max(0, std::min(index, count - 1));
    char text[32];
    std::snprintf(text, sizeof text, "%3d / %3d", PageIndex + 1, count);
    Label1->setText(QString::fromLatin1(text));
    Label1->adjustSize();
    SpeedButton1->setEnabled(PageIndex > 0);
    SpeedButton2->setEnabled(PageIndex > 0);
    SpeedButton3->setEnabled(PageIndex < count - 1);
    SpeedButton4->setEnabled(PageIndex < count - 1);
    // The label and the buttons show the new state while the page is drawn.
    repaint();
    DrawPage(ZoomMode);
}

QSize TFormStrPreview::PictureSize(uint8_t zoomMode) const {
    const toolkit::PagePicture& page = Pages->GetMetafile(PageIndex);
    const toolkit::Rect& offsets = Metrics.offsets;
    const double sheetWidth = page.Width() + offsets.left + offsets.right;
    const double sheetHeight = page.Height() + offsets.top + offsets.bottom;
    int width = 0;
    int height = 0;
    switch (zoomMode) {
        case 1:
            width = ScrollBox1->width() - VScrollWidth;
            if (sheetWidth > 0) height = R(width * sheetHeight / sheetWidth);
            break;
        case 2:
            height = ScrollBox1->height() - HScrollHeight;
            if (sheetHeight > 0) width = R(height * sheetWidth / sheetHeight);
            break;
        default: {
            const double s = Metrics.ScreenPrinterRatio();
            width = R(s * sheetWidth);
            height = R(s * sheetHeight);
            break;
        }
    }
    return {width, height};
}

void TFormStrPreview::Zoom(bool larger) {
    // The three sizes in the order of their widths, whichever that is in this window.
    const int now = PictureSize(ZoomMode).width();
    int best = -1;
    for (uint8_t mode = 0; mode < 3; ++mode) {
        const int width = PictureSize(mode).width();
        if (larger ? width <= now : width >= now) continue;
        if (best < 0 || (larger ? width < PictureSize(static_cast<uint8_t>(best)).width()
                                : width > PictureSize(static_cast<uint8_t>(best)).width()))
            best = mode;
    }
    if (best >= 0) DrawPage(static_cast<uint8_t>(best));
}

void TFormStrPreview::DrawPage(uint8_t zoomMode) {
    ZoomMode = zoomMode;
    const toolkit::PagePicture& page = Pages->GetMetafile(PageIndex);
    const double w = page.Width();
    const double h = page.Height();
    const toolkit::Rect& offsets = Metrics.offsets;
    const double sheetWidth = w + offsets.left + offsets.right;
    const double sheetHeight = h + offsets.top + offsets.bottom;
    const QSize size = PictureSize(zoomMode);
    const int width = size.width();
    const int height = size.height();

    Image1->NewPicture(width, height);
    QImage& picture = Image1->Picture();
    if (!picture.isNull() && sheetWidth > 0 && sheetHeight > 0) {
        const double x = width;
        const double y = height;
        const toolkit::Rect target{R(x * offsets.left / sheetWidth), R(y * offsets.top / sheetHeight),
                                   R((w + offsets.left) * x / sheetWidth), R((h + offsets.top) * y / sheetHeight)};
        QPainter painter(&picture);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                               QPainter::SmoothPixmapTransform);
        page.StretchDraw(painter, target);
    }
    Image1->update();
    CenterImage();
}

void TFormStrPreview::CenterImage() {
    ScrollBox1->horizontalScrollBar()->setValue(0);
    ScrollBox1->verticalScrollBar()->setValue(0);
    // The bars the image needs, each one narrowing the view for the other.
    const QSize box = ScrollBox1->size();
    const QSize image = Image1->size();
    bool horizontal = image.width() > box.width();
    bool vertical = image.height() > box.height() - (horizontal ? HScrollHeight : 0);
    horizontal = image.width() > box.width() - (vertical ? VScrollWidth : 0);
    vertical = image.height() > box.height() - (horizontal ? HScrollHeight : 0);
    const int visibleWidth = box.width() - (vertical ? VScrollWidth : 0);
    const int visibleHeight = box.height() - (horizontal ? HScrollHeight : 0);
    const int left = visibleWidth < image.width() ? 0 : (visibleWidth - image.width()) / 2;
    const int top = visibleHeight < image.height() ? 0 : (visibleHeight - image.height()) / 2;
    // The box scrolls its client area, which holds the image where it sits.
    boxClient_->resize(std::max(visibleWidth, image.width()), std::max(visibleHeight, image.height()));
    Image1->move(left, top);
}

void TFormStrPreview::FormShow() {
    VScrollWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ScrollBox1->verticalScrollBar());
    HScrollHeight = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ScrollBox1->horizontalScrollBar());
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // Sizes count the window's frame, where the window system has one.
    const QSize frame = frameGeometry().size() - size();
    const int outerWidth = std::min(area.width(), Image1->width() + VScrollWidth + 16);
    const int outerHeight = area.height() / 6 * 5;
    resize(outerWidth - frame.width(), outerHeight - frame.height());
    move(area.x() + (area.width() - outerWidth) / 2, area.y() + (area.height() - outerHeight) / 2);
    if (!wheelAttached_) {
        wheelAttached_ = true;
        // The box and its bars would scroll by their own steps, and sideways.
        ScrollBox1->viewport()->installEventFilter(this);
        ScrollBox1->horizontalScrollBar()->installEventFilter(this);
        ScrollBox1->verticalScrollBar()->installEventFilter(this);
    }
    // The first page was placed before the bars' sizes were known.
    CenterImage();
}

void TFormStrPreview::FormResize() { CenterImage(); }

void TFormStrPreview::SpeedButton1Click() { GotoPage(0); }
void TFormStrPreview::SpeedButton2Click() { GotoPage(PageIndex - 1); }
void TFormStrPreview::SpeedButton3Click() { GotoPage(PageIndex + 1); }
void TFormStrPreview::SpeedButton4Click() { GotoPage(Pages->Count() - 1); }
void TFormStrPreview::SpeedButton5Click() { DrawPage(2); }
void TFormStrPreview::SpeedButton6Click() { DrawPage(1); }
void TFormStrPreview::SpeedButton7Click() { DrawPage(0); }
void TFormStrPreview::SpeedButton8Click() { close(); }

void TFormStrPreview::Image1MouseDown(QMouseEvent* event) { DragStart = event->position().toPoint(); }

bool TFormStrPreview::PageDoesNotFit() const {
    return ScrollBox1->horizontalScrollBar()->maximum() > 0 || ScrollBox1->verticalScrollBar()->maximum() > 0;
}

void TFormStrPreview::Image1MouseMove(QMouseEvent* event) {
    if (!PageDoesNotFit()) {
        Image1->unsetCursor();
        return;
    }
    if (event->buttons() & Qt::LeftButton) {
        // The image moves with the scroll, so the grabbed point stays under the pointer.
        const QPoint at = event->position().toPoint();
        QScrollBar* horizontal = ScrollBox1->horizontalScrollBar();
        QScrollBar* vertical = ScrollBox1->verticalScrollBar();
        horizontal->setValue(horizontal->value() + DragStart.x() - at.x());
        vertical->setValue(vertical->value() + DragStart.y() - at.y());
    } else {
        Image1->setCursor(toolkit::CursorOf(toolkit::crOpenHand));
    }
}

void TFormStrPreview::FormMouseWheel(int wheelDelta) {
    QScrollBar* vertical = ScrollBox1->verticalScrollBar();
    vertical->setValue(vertical->value() - wheelDelta);
}

void TFormStrPreview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_ || event->spontaneous()) return;
    shown_ = true;
    Guarded([this] { FormShow(); });
}

void TFormStrPreview::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Guarded([this] { FormResize(); });
}

void TFormStrPreview::keyPressEvent(QKeyEvent* event) {
    // The paging and zoom buttons take no focus: the window pages and scrolls by the keys.
    const auto scroll = [](QScrollBar* bar, QAbstractSlider::SliderAction step) {
        return [bar, step] { bar->triggerAction(step); };
    };
    QScrollBar* vertical = ScrollBox1->verticalScrollBar();
    QScrollBar* horizontal = ScrollBox1->horizontalScrollBar();
    std::function<void()> handler;
    switch (event->key()) {
        case Qt::Key_PageDown: handler = [this] { SpeedButton3Click(); }; break;
        case Qt::Key_PageUp: handler = [this] { SpeedButton2Click(); }; break;
        case Qt::Key_Home: handler = [this] { SpeedButton1Click(); }; break;
        case Qt::Key_End: handler = [this] { SpeedButton4Click(); }; break;
        case Qt::Key_Down: handler = scroll(vertical, QAbstractSlider::SliderSingleStepAdd); break;
        case Qt::Key_Up: handler = scroll(vertical, QAbstractSlider::SliderSingleStepSub); break;
        case Qt::Key_Right: handler = scroll(horizontal, QAbstractSlider::SliderSingleStepAdd); break;
        case Qt::Key_Left: handler = scroll(horizontal, QAbstractSlider::SliderSingleStepSub); break;
        case Qt::Key_Escape: handler = [this] { SpeedButton8Click(); }; break;
        // Ctrl++ as the plus key gives it, with or without Shift, and on the keypad.
        case Qt::Key_Plus:
        case Qt::Key_Equal:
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

void TFormStrPreview::wheelEvent(QWheelEvent* event) {
    event->accept();
    if (wheelAttached_) Guarded([this, event] { FormMouseWheel(event->angleDelta().y()); });
}

bool TFormStrPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TStringsPrinter::Preview(const toolkit::StringList& lines, toolkit::PrinterDevice& printer) {
    const DeviceMetrics metrics = MetricsOf(printer);
    TMetaFileList pages;
    if (!CreatePages(lines, metrics, pages, toolkit::SjisFromUtf8("プレビューを作成中"))) return false;
    TFormStrPreview::ShowStringsPreview(metrics, pages);
    return true;
}
