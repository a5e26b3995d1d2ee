#include "page_picture.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace toolkit {

void PagePicture::DrawText(const QFont& font, const Rect& rect, unsigned flags, QString text) {
    if (fonts_.empty() || !(fonts_.back() == font)) fonts_.push_back(font);
    texts_.push_back({rect, flags, static_cast<int>(fonts_.size()) - 1, std::move(text)});
}

namespace {

// Tabs expanded as the platform's DrawText does: a stop every eight average
// character widths from the rectangle's left. Qt's own expansion scales its
// stops with the device resolution, which puts them far off on a printer.
void DrawWithTabs(QPainter& painter, const QFont& font, const Rect& rect, int flags, const QString& text) {
    const QFontMetricsF metrics(font);
    const double stop = 8.0 * QFontMetrics(font).averageCharWidth();
    const QRect clip = rect.ToQRect();
    double x = rect.left;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype tab = text.indexOf(u'\t', start);
        if (tab < 0) tab = text.size();
        const QString piece = text.mid(start, tab - start);
        if (!piece.isEmpty() && x < rect.right) {
            painter.save();
            painter.setClipRect(clip, Qt::IntersectClip);
            painter.drawText(QRectF(x, rect.top, rect.right - x, rect.Height()), flags | Qt::TextDontClip, piece);
            painter.restore();
        }
        x += metrics.horizontalAdvance(piece);
        if (tab == text.size()) break;
        if (stop > 0) x = rect.left + (std::floor((x - rect.left) / stop) + 1) * stop;
        start = tab + 1;
    }
}

}  // namespace

void PagePicture::Play(QPainter& painter) const {
    int current = -1;
    for (const Text& t : texts_) {
        const QFont& font = fonts_[static_cast<std::size_t>(t.font)];
        if (t.font != current) {
            painter.setFont(font);
            current = t.font;
        }
        const bool leftAligned = (t.flags & (DT_RIGHT | DT_CENTER)) == 0;
        if ((t.flags & DT_EXPANDTABS) && leftAligned && t.text.contains(u'\t'))
            DrawWithTabs(painter, font, t.rect, QtTextFlags(t.flags & ~DT_EXPANDTABS), t.text);
        else
            painter.drawText(t.rect.ToQRect(), QtTextFlags(t.flags), t.text);
    }
}

void PagePicture::StretchDraw(QPainter& painter, const Rect& target) const {
    if (width_ <= 0 || height_ <= 0) return;
    painter.save();
    painter.translate(target.left, target.top);
    painter.scale(static_cast<double>(target.Width()) / width_, static_cast<double>(target.Height()) / height_);
    Play(painter);
    painter.restore();
}

}  // namespace toolkit
