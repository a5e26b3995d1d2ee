/*
 * Makes icons whose engine runs a drawing function whenever a picture is requested. Both paint and
 * pixmap go through scaledPixmap, which stretches the design grid to the requested pixels, draws,
 * greys a disabled glyph and records the scale.
 */
#include "button_glyphs.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

namespace toolkit {
namespace {

constexpr qreal kDesignSize = 20;  // each glyph is drawn on a 20 x 20 grid

using DrawGlyph = void (*)(QPainter&);

class GlyphEngine : public QIconEngine {
public:
    explicit GlyphEngine(DrawGlyph draw) : draw_(draw) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        // At scale 2, a 20 x 20 rectangle gets a 40 x 40 pixmap, so each pixel lands on one device
        // pixel.
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size() * scale, mode, state, scale));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // The size is in the device's pixels; the scale tells how many make one of the design.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
        QPixmap pixmap(size);
        // An empty size gives a null pixmap, which a painter cannot draw on.
        if (pixmap.isNull()) return pixmap;
        pixmap.fill(Qt::transparent);
        {
            // The inner block ends this painter before the pixmap is read or replaced below.
            QPainter painter(&pixmap);
            painter.scale(pixmap.width() / kDesignSize, pixmap.height() / kDesignSize);
            draw_(painter);
        }
        if (mode == QIcon::Disabled) {
            // Greyed as Qt greys any picture of a disabled button.
            QStyleOption option;
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        // Set last: during drawing the painter must count raw pixels, or the ratio would enlarge
        // the glyph a second time.
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {QSize(kDesignSize, kDesignSize)};
    }
    QIconEngine* clone() const override { return new GlyphEngine(draw_); }
    QString key() const override { return QStringLiteral("toolkit::GlyphEngine"); }
    bool isNull() override { return false; }

private:
    DrawGlyph draw_;
};

// Order matters: the lower sheet starts at 13, inside the body that ends at 15, so it is drawn
// after the body to cover its edge.
void DrawPrinter(QPainter& p) {
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(Qt::white);
    p.drawRect(5, 1, 10, 7);
    p.setBrush(QColor(150, 150, 160));
    p.drawRect(1, 8, 18, 7);
    p.setBrush(Qt::white);
    p.drawRect(5, 13, 10, 6);
    p.drawLine(7, 16, 13, 16);
}

void DrawClose(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 5), QPointF(15, 15));
    p.drawLine(QPointF(15, 5), QPointF(5, 15));
}

}  // namespace

// The QIcon takes ownership of the engine.
QIcon PrinterGlyph() { return QIcon(new GlyphEngine(DrawPrinter)); }

QIcon CloseGlyph() { return QIcon(new GlyphEngine(DrawClose)); }

}  // namespace toolkit
