// The toolkit's font object: a typeface, a height and a style, held as the
// Windows design keeps them (height in pixels of the design screen, size in
// points derived from it). Qt-free; canvas.h turns it into a QFont.
#pragma once

#include <cstdint>
#include <string>

namespace toolkit {

// (a * b) / c rounded to the nearest integer, halves away from zero; 0 when c is 0.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

enum class FontPitch { fpDefault, fpVariable, fpFixed };

// Style bits; a set of them.
enum FontStyleBit : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

inline constexpr int32_t DEFAULT_CHARSET = 1;
inline constexpr int32_t SHIFTJIS_CHARSET = 128;
inline constexpr int32_t clWindowText = static_cast<int32_t>(0x80000008u);
inline constexpr int32_t clBlack = 0;

class Font {
public:
    // The toolkit's default font: ＭＳ Ｐゴシック, 9 points.
    Font();

    std::string Name;  // Shift_JIS
    // Negative: the character height in pixels; positive: the cell height.
    int32_t Height;
    int32_t PixelsPerInch = 96;  // of the screen the height is meant for
    FontPitch Pitch = FontPitch::fpDefault;
    unsigned Style = 0;  // FontStyleBit set
    int32_t Charset = DEFAULT_CHARSET;
    int32_t Color = clWindowText;

    // Size in points, from and to Height.
    int32_t Size() const { return -MulDiv(Height, 72, PixelsPerInch); }
    void SetSize(int32_t points) { Height = -MulDiv(points, PixelsPerInch, 72); }

    bool Italic() const { return (Style & fsItalic) != 0; }

    // Copies every attribute.
    void Assign(const Font& source) { *this = source; }

    bool operator==(const Font&) const = default;
};

}  // namespace toolkit
