/*
 * Puts a substitute mark in place of characters that no suitable font can draw. PrintedText walks
 * a string by code point and passes what is not ASCII to PrintedChar, which queries the fonts only
 * for characters without a Shift_JIS code.
 */
#include "printed_chars.h"

#include <mutex>
#include <unordered_map>

#ifdef QIB_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include "uni2sj.h"

namespace toolkit {
namespace {

constexpr char32_t kGeta = 0x3013;

// Colour emoji fonts are bitmaps that a PDF or a printer does not take, so
// only fonts that are not colour ones count.
bool SomeFontPrints(char32_t c) {
#ifdef QIB_HAVE_FONTCONFIG
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* chars = FcCharSetCreate();
    FcCharSetAddChar(chars, c);
    FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    FcPatternAddBool(pattern, FC_COLOR, FcFalse);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    const bool found = fonts != nullptr && fonts->nfont > 0;
    if (fonts != nullptr) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcCharSetDestroy(chars);
    FcPatternDestroy(pattern);
    return found;
#else
    // Without fontconfig there is nothing to ask, so text passes unchanged.
    static_cast<void>(c);
    return true;
#endif
}

}  // namespace

char32_t PrintedChar(char32_t c) {
    if (c < 0x80 || uni2sj::UnicodeToSjis(c) != 0) return c;
    static std::mutex lock;
    // Answers last as long as the process, so a font installed meanwhile does not change a
    // character already looked up.
    static std::unordered_map<char32_t, bool> known;
    const std::lock_guard<std::mutex> guard(lock);
    auto found = known.find(c);
    if (found == known.end()) found = known.emplace(c, SomeFontPrints(c)).first;
    return found->second ? c : kGeta;
}

QString PrintedText(const QString& text) {
    QString printed;
    printed.reserve(text.size());
    bool changed = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        qsizetype units = 1;
        // A surrogate pair is looked up as one character: D83D DE00 becomes U+1F600, and i then
        // skips the second unit.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            units = 2;
        }
        const char32_t shown = c < 0x80 ? c : PrintedChar(c);
        if (shown != c) {
            changed = true;
            // A changed character is always kGeta, which fits one UTF-16 unit, so a replaced pair
            // shrinks to one.
            printed += QChar(static_cast<char16_t>(shown));
        } else {
            printed += text.mid(i, units);
        }
        i += units - 1;
    }
    return changed ? printed : text;
}

}  // namespace toolkit
