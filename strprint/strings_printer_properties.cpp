// The strings printer's stored settings: one line per property, in the order
// they are written.
#include <cstdint>

#include "strings_printer.h"

namespace {

using P = TStringsPrinter;
namespace pt = property_table;

// The platform's character set constants.
const std::vector<TNamedValue> kCharsetNames = {
    {"ANSI_CHARSET", 0},          {"DEFAULT_CHARSET", 1},      {"SYMBOL_CHARSET", 2},    {"MAC_CHARSET", 77},
    {"SHIFTJIS_CHARSET", 128},    {"HANGEUL_CHARSET", 129},    {"JOHAB_CHARSET", 130},   {"GB2312_CHARSET", 134},
    {"CHINESEBIG5_CHARSET", 136}, {"GREEK_CHARSET", 161},      {"TURKISH_CHARSET", 162}, {"VIETNAMESE_CHARSET", 163},
    {"HEBREW_CHARSET", 177},      {"ARABIC_CHARSET", 178},     {"BALTIC_CHARSET", 186},  {"RUSSIAN_CHARSET", 204},
    {"THAI_CHARSET", 222},        {"EASTEUROPE_CHARSET", 238}, {"OEM_CHARSET", 255},
};

// Builds the value of a system colour: the top bit marks it as one and the low bits hold its
// index, so it cannot collide with a fixed 0x00BBGGRR colour. SystemColor(15) is 0x8000000F, which
// is -2147483633 as an int32_t. The work is done unsigned because 0x80000000 does not fit a
// positive int32_t. The indexes in the table are not consecutive: 25 is left out, so they must not
// be replaced by a running count.
constexpr int32_t SystemColor(int32_t index) {
    return static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(index));
}

// The toolkit's colour names: fixed colours (0x00BBGGRR) and system colours.
const std::vector<TNamedValue> kColorNames = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clScrollBar", SystemColor(0)},
    {"clBackground", SystemColor(1)},
    {"clActiveCaption", SystemColor(2)},
    {"clInactiveCaption", SystemColor(3)},
    {"clMenu", SystemColor(4)},
    {"clWindow", SystemColor(5)},
    {"clWindowFrame", SystemColor(6)},
    {"clMenuText", SystemColor(7)},
    {"clWindowText", SystemColor(8)},
    {"clCaptionText", SystemColor(9)},
    {"clActiveBorder", SystemColor(10)},
    {"clInactiveBorder", SystemColor(11)},
    {"clAppWorkSpace", SystemColor(12)},
    {"clHighlight", SystemColor(13)},
    {"clHighlightText", SystemColor(14)},
    {"clBtnFace", SystemColor(15)},
    {"clBtnShadow", SystemColor(16)},
    {"clGrayText", SystemColor(17)},
    {"clBtnText", SystemColor(18)},
    {"clInactiveCaptionText", SystemColor(19)},
    {"clBtnHighlight", SystemColor(20)},
    {"cl3DDkShadow", SystemColor(21)},
    {"cl3DLight", SystemColor(22)},
    {"clInfoText", SystemColor(23)},
    {"clInfoBk", SystemColor(24)},
    {"clHotLight", SystemColor(26)},
    {"clGradientActiveCaption", SystemColor(27)},
    {"clGradientInactiveCaption", SystemColor(28)},
    {"clMenuHighlight", SystemColor(29)},
    {"clMenuBar", SystemColor(30)},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
};

// Unlike the charset and colour tables, these lists carry no numbers, so a name's position is its
// only link to the enumeration value. Reordering or inserting a name would change what stored text
// means. HeaderAlign and FooterAlign share this list.
const std::vector<std::string> kAlignNames = {"haNone", "haLeft", "haCenter", "haRight"};
// Shared by RangeOption for pages and LineRangeOption for lines, so a change here affects both
// properties.
const std::vector<std::string> kRangeNames = {"roWhole", "roLimited"};
// In the order of toolkit::FontPitch and of the style bits.
const std::vector<std::string> kPitchNames = {"fpDefault", "fpVariable", "fpFixed"};
// One name per style bit. Several can apply at once, which is why Font.Style is a Set entry over
// an unsigned value while Font.Pitch is an Enumeration with a single choice.
const std::vector<std::string> kStyleNames = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

}  // namespace

// Gives the table that ties each stored name to a getter and a setter. The entries take the
// printer as an argument and hold no instance, so one table serves every TStringsPrinter. A new
// published property needs an entry here to be stored; members such as DocumentName, PdfFolder and
// ShowProgressDialog have none and stay out of the stream.
const TPropertyTable& TStringsPrinter::Properties() const {
    // Built once, on the first call. The entries are in alphabetical order, with the Font ones
    // between FirstPageNumber and Footer, and a new one belongs at its place in that order. The
    // quoted names are part of the stored format, so renaming one would stop it matching settings
    // already saved. Outside the font, values are written through the Set methods, so whatever a
    // setter does to a value also applies to a stored one; the font entries assign the fields
    // directly.
    static const TPropertyTable table = {
        pt::Integer<P>("ColumnCount", &P::ColumnCount, &P::SetColumnCount),
        pt::Integer<P>("ColumnSpace", &P::ColumnSpace, &P::SetColumnSpace),
        pt::Text<P>("FileName", &P::FileName, &P::SetFileName),
        pt::Integer<P>("FirstLineNumber", &P::FirstLineNumber, &P::SetFirstLineNumber),
        pt::Integer<P>("FirstPageNumber", &P::FirstPageNumber, &P::SetFirstPageNumber),
        // The font's entries go straight to the printer's own font.
        pt::NamedInteger<P>(
            "Font.Charset", kCharsetNames, [](const P& p) { return p.Font().Charset; },
            [](P& p, int32_t v) { p.Font().Charset = v; }),
        pt::NamedInteger<P>(
            "Font.Color", kColorNames, [](const P& p) { return p.Font().Color; },
            [](P& p, int32_t v) { p.Font().Color = v; }),
        pt::Integer<P>(
            "Font.Height", [](const P& p) { return p.Font().Height; }, [](P& p, int32_t v) { p.Font().Height = v; }),
        pt::Text<P>(
            "Font.Name", [](const P& p) { return p.Font().Name; },
            [](P& p, std::string v) { p.Font().Name = std::move(v); }),
        pt::Enumeration<P>(
            "Font.Pitch", kPitchNames, [](const P& p) { return p.Font().Pitch; },
            [](P& p, toolkit::FontPitch v) { p.Font().Pitch = v; },
            static_cast<int32_t>(toolkit::FontPitch::fpDefault)),
        pt::Set<P>(
            "Font.Style", kStyleNames, [](const P& p) { return p.Font().Style; },
            [](P& p, unsigned v) { p.Font().Style = v; }),
        pt::Text<P>("Footer", &P::Footer, &P::SetFooter),
        pt::Enumeration<P>("FooterAlign", kAlignNames, &P::FooterAlign, &P::SetFooterAlign),
        pt::Text<P>("Header", &P::Header, &P::SetHeader),
        pt::Enumeration<P>("HeaderAlign", kAlignNames, &P::HeaderAlign, &P::SetHeaderAlign),
        pt::Integer<P>("LastLine", &P::LastLine, &P::SetLastLine),
        pt::Integer<P>("LastPage", &P::LastPage, &P::SetLastPage),
        pt::Boolean<P>("LineNumber", &P::LineNumber, &P::SetLineNumber),
        pt::Enumeration<P>("LineRangeOption", kRangeNames, &P::LineRangeOption, &P::SetLineRangeOption),
        pt::Integer<P>("MarginBottom", &P::MarginBottom, &P::SetMarginBottom),
        pt::Integer<P>("MarginLeft", &P::MarginLeft, &P::SetMarginLeft),
        pt::Integer<P>("MarginLine", &P::MarginLine, &P::SetMarginLine),
        pt::Integer<P>("MarginRight", &P::MarginRight, &P::SetMarginRight),
        pt::Integer<P>("MarginTop", &P::MarginTop, &P::SetMarginTop),
        pt::Enumeration<P>("PageOption", {"poBoth", "poOdd", "poEven"}, &P::PageOption, &P::SetPageOption),
        pt::Enumeration<P>("RangeOption", kRangeNames, &P::RangeOption, &P::SetRangeOption),
        pt::Integer<P>("StartLine", &P::StartLine, &P::SetStartLine),
        pt::Integer<P>("StartPage", &P::StartPage, &P::SetStartPage),
        pt::Boolean<P>("WordBreak", &P::WordBreak, &P::SetWordBreak),
    };
    // The table is static, so the reference stays valid after the printer it was asked of is gone.
    return table;
}
