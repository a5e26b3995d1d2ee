/*
 * Records text commands with their fonts and replays them through a QPainter. DrawText appends to
 * two lists, Play walks the commands in recorded order, and StretchDraw runs Play under a scaling
 * transform, so it draws nothing until SetSize has given a positive width and height.
 */
#include "page_picture.h"

#include <QPainter>

namespace toolkit {

void PagePicture::DrawText(const QFont& font, const Rect& rect, unsigned flags, QString text) {
    // Only the last font is compared, so a run of rows in one font shares an entry: fonts A, A, B,
    // A get indices 0, 0, 1, 2.
    if (fonts_.empty() || !(fonts_.back() == font)) fonts_.push_back(font);
    texts_.push_back({rect, flags, static_cast<int>(fonts_.size()) - 1, std::move(text)});
}

namespace {

// Tabs expanded at the stops the canvas measured the row with (ExpandTabs),
// not Qt's, which scale with the device resolution. Each piece is clipped to
// the rectangle, as the whole text would be.
void DrawWithTabs(QPainter& painter, const QFont& font, const Rect& rect, int flags, const QString& text) {
    const QRect clip = rect.ToQRect();
    for (const TabPiece& piece : ExpandTabs(font, text)) {
        const double x = rect.left + piece.x;
        if (piece.length == 0 || x >= rect.right) continue;
        painter.save();
        painter.setClipRect(clip, Qt::IntersectClip);
        painter.drawText(QRectF(x, rect.top, rect.right - x, rect.Height()), flags | Qt::TextDontClip,
                         text.mid(piece.start, piece.length));
        painter.restore();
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
        // Tab pieces are placed from the left edge, so right-aligned or centred text goes to Qt
        // whole.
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
    // Moved before scaling, so the target's offset stays in the painter's units; 2000 dots onto a
    // target 500 wide then scale by 0.25.
    painter.translate(target.left, target.top);
    painter.scale(static_cast<double>(target.Width()) / width_, static_cast<double>(target.Height()) / height_);
    Play(painter);
    painter.restore();
}

}  // namespace toolkit
