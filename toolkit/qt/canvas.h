// Measuring and drawing Shift_JIS text in printer dots. Rectangles are the
// platform's: right and bottom are exclusive, so width = right - left.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit_font.h"

namespace toolkit {

class PagePicture;

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    QRect ToQRect() const { return QRect(left, top, right - left, bottom - top); }
    bool operator==(const Rect&) const = default;
};

// The DrawText flags that the printer uses (the platform's values).
enum DrawTextFlag : unsigned {
    DT_LEFT = 0x0,
    DT_TOP = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_SINGLELINE = 0x20,
    DT_EXPANDTABS = 0x40,
    DT_EXTERNALLEADING = 0x200,
    DT_NOPREFIX = 0x800,
};

// The Qt alignment and text flags for a DrawText flag set (top aligned).
int QtTextFlags(unsigned drawTextFlags);

struct TextMetrics {
    int32_t height = 0;            // ascent + descent
    int32_t externalLeading = 0;   // never negative
    int32_t aveCharWidth = 0;
    int32_t ascent = 0;
};

// What line wrapping needs of a canvas: the width of a text in its current font.
class Canvas {
public:
    virtual ~Canvas() = default;
    // PainterCanvas counts a tab as the font's glyph for the byte,
    // ExpandTabsCanvas as far as the tab stop it reaches.
    virtual int32_t TextWidth(std::string_view sjis) = 0;
};

// The QFont for a toolkit font drawn with the given character height in pixels.
QFont ToQFont(const Font& font, int pixelHeight);

// Advances of single characters in one font, filled as they are asked for.
class CharAdvances;

// Tabs as DrawText with DT_EXPANDTABS expands them: a stop every eight average
// character widths from the left of the text, taken in the same unrounded
// units as the advances, and a tab goes to the first stop past the pen. A field
// of eight half-width characters thus ends on a stop and its tab moves on to
// the next one, as on the platform where both are whole pixels.
struct TabPiece {
    qsizetype start = 0;   // in the QString
    qsizetype length = 0;  // up to the next tab or the end
    double x = 0;          // from the left of the text
};
std::vector<TabPiece> ExpandTabs(const QFont& font, const QString& text);

// A canvas with a font that measures with that font's metrics and records
// what it draws into a page picture (which may be absent for measuring only).
// Like the platform's text extent, a width is the sum of the characters'
// advances: the font is used without kerning, so what is drawn is as wide as
// what was measured.
class PainterCanvas : public Canvas {
public:
    PainterCanvas(PagePicture* page, const QFont& font);

    int32_t TextWidth(std::string_view sjis) override;
    // The width DrawText with DT_EXPANDTABS gives the text from the left of
    // its rectangle: tabs expanded as ExpandTabs does.
    int32_t ExpandedTextWidth(std::string_view sjis);
    TextMetrics Metrics() const;
    // Draws clipped to the rectangle (when the page is played).
    void DrawText(const Rect& rect, unsigned drawTextFlags, std::string_view sjis);

    const QFont& Font() const { return font_; }

private:
    PagePicture* page_;
    QFont font_;
    QFontMetrics metrics_;
    std::shared_ptr<CharAdvances> advances_;
};

// Measures a row as it is drawn, tabs expanded: line wrapping cuts what is
// drawn, so no part of a row with tabs passes the cell's edge.
class ExpandTabsCanvas : public Canvas {
public:
    explicit ExpandTabsCanvas(PainterCanvas& canvas) : canvas_(canvas) {}
    int32_t TextWidth(std::string_view sjis) override { return canvas_.ExpandedTextWidth(sjis); }

private:
    PainterCanvas& canvas_;
};

}  // namespace toolkit
