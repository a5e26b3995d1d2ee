#include "canvas.h"

#include <QPainter>
#include <algorithm>

#include "qt_text.h"

namespace toolkit {

int QtTextFlags(unsigned flags) {
    int qt = Qt::AlignTop;
    if (flags & DT_RIGHT)
        qt |= Qt::AlignRight;
    else if (flags & DT_CENTER)
        qt |= Qt::AlignHCenter;
    else
        qt |= Qt::AlignLeft;
    if (flags & DT_SINGLELINE) qt |= Qt::TextSingleLine;
    if (flags & DT_EXPANDTABS) qt |= Qt::TextExpandTabs;
    return qt;
}

QFont ToQFont(const Font& font, int pixelHeight) {
    QFont f(SjisToQString(font.Name));
    f.setPixelSize(std::max(1, pixelHeight));
    f.setBold((font.Style & fsBold) != 0);
    f.setItalic((font.Style & fsItalic) != 0);
    f.setUnderline((font.Style & fsUnderline) != 0);
    f.setStrikeOut((font.Style & fsStrikeOut) != 0);
    if (font.Pitch == FontPitch::fpFixed) {
        f.setFixedPitch(true);
        f.setStyleHint(QFont::TypeWriter);
    }
    return f;
}

PainterCanvas::PainterCanvas(QPainter* painter, const QFont& font)
    : painter_(painter), font_(font), metrics_(font), tabWidth_(metrics_.horizontalAdvance(QChar(u'\t'))) {
    if (painter_) painter_->setFont(font_);
}

int32_t PainterCanvas::TextWidth(std::string_view sjis) {
    // Qt expands tabs when it measures a string; measure around them.
    if (sjis.find('\t') == std::string_view::npos) return metrics_.horizontalAdvance(SjisToQString(sjis));
    int32_t width = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = sjis.find('\t', start);
        const std::string_view piece = sjis.substr(start, tab == std::string_view::npos ? sjis.npos : tab - start);
        if (!piece.empty()) width += metrics_.horizontalAdvance(SjisToQString(piece));
        if (tab == std::string_view::npos) break;
        width += tabWidth_;
        start = tab + 1;
    }
    return width;
}

TextMetrics PainterCanvas::Metrics() const {
    TextMetrics m;
    m.height = metrics_.height();
    m.externalLeading = std::max(0, metrics_.leading());
    m.aveCharWidth = metrics_.averageCharWidth();
    m.ascent = metrics_.ascent();
    return m;
}

void PainterCanvas::DrawText(const Rect& rect, unsigned flags, std::string_view sjis) {
    if (!painter_ || sjis.empty()) return;
    painter_->drawText(rect.ToQRect(), QtTextFlags(flags), SjisToQString(sjis));
}

}  // namespace toolkit
