#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "page_picture.h"
#include "printed_chars.h"
#include "qt_text.h"
#include "sjis_unicode.h"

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

class CharAdvances {
public:
    explicit CharAdvances(const QFont& font)
        : metrics_(font), advance_(0x10000, -1.0), tabStop_(8 * metrics_.averageCharWidth()) {}
    double Of(char32_t c) {
        if (c > 0xFFFF) return metrics_.horizontalAdvance(QString::fromUcs4(&c, 1));
        double& a = advance_[c];
        if (a < 0) a = metrics_.horizontalAdvance(QChar(static_cast<char16_t>(c)));
        return a;
    }
    // The pen after a tab at x. Advances are whole 1/64 pixels, so x lands
    // exactly on a stop when a field fills it.
    double NextTabStop(double x) const {
        if (tabStop_ <= 0) return x;
        return (std::floor(x / tabStop_) + 1) * tabStop_;
    }

private:
    QFontMetricsF metrics_;
    std::vector<double> advance_;  // by code point; -1 until measured
    double tabStop_;
};

namespace {

// One table per font, shared by every canvas that uses it (a job opens one
// canvas per page).
std::shared_ptr<CharAdvances> AdvancesFor(const QFont& font) {
    static std::map<QString, std::shared_ptr<CharAdvances>> tables;
    std::shared_ptr<CharAdvances>& table = tables[font.key()];
    if (!table) table = std::make_shared<CharAdvances>(font);
    return table;
}

QFont WithoutKerning(QFont font) {
    font.setKerning(false);
    return font;
}

template <bool expandTabs>
double SjisWidth(CharAdvances& advances, std::string_view sjis) {
    double width = 0;
    std::size_t pos = 0;
    while (pos < sjis.size()) {
        const auto byte = static_cast<unsigned char>(sjis[pos]);
        if (byte < 0x80) {
            // A trail byte is never 0x09, so every tab byte is a tab.
            if (expandTabs && byte == '\t')
                width = advances.NextTabStop(width);
            else
                width += advances.Of(byte);
            ++pos;
        } else {
            width += advances.Of(PrintedChar(DecodeSjisChar(sjis, pos)));
        }
    }
    return width;
}

}  // namespace

std::vector<TabPiece> ExpandTabs(const QFont& font, const QString& text) {
    const std::shared_ptr<CharAdvances> table = AdvancesFor(WithoutKerning(font));
    CharAdvances& advances = *table;
    std::vector<TabPiece> pieces;
    TabPiece piece;
    double x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\t') {
            piece.length = i - piece.start;
            pieces.push_back(piece);
            x = advances.NextTabStop(x);
            piece = {i + 1, 0, x};
            continue;
        }
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, text[++i]);
        x += advances.Of(code);
    }
    piece.length = text.size() - piece.start;
    pieces.push_back(piece);
    return pieces;
}

PainterCanvas::PainterCanvas(PagePicture* page, const QFont& font)
    : page_(page), font_(WithoutKerning(font)), metrics_(font_), advances_(AdvancesFor(font_)) {}

namespace {

// A width too large for the platform's measure comes back negative, as an
// overflowed extent does, and wrapping then works through the text in parts;
// it must never wrap round to a small positive width.
int32_t MeasuredWidth(double width) {
    if (!(width < 2147483647.0)) return -1;
    return static_cast<int32_t>(std::lround(width));
}

}  // namespace

int32_t PainterCanvas::TextWidth(std::string_view sjis) {
    // Tabs count as the font's glyph for the byte: Qt would expand them.
    return MeasuredWidth(SjisWidth<false>(*advances_, sjis));
}

int32_t PainterCanvas::ExpandedTextWidth(std::string_view sjis) { return MeasuredWidth(SjisWidth<true>(*advances_, sjis)); }

TextMetrics PainterCanvas::Metrics() const {
    TextMetrics m;
    m.height = metrics_.height();
    m.externalLeading = std::max(0, metrics_.leading());
    m.aveCharWidth = metrics_.averageCharWidth();
    m.ascent = metrics_.ascent();
    return m;
}

void PainterCanvas::DrawText(const Rect& rect, unsigned flags, std::string_view sjis) {
    if (!page_ || sjis.empty()) return;
    page_->DrawText(font_, rect, flags, PrintedText(SjisToQString(sjis)));
}

}  // namespace toolkit
