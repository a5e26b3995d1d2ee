#include "hint_text.h"

#include "sjis_unicode.h"

std::string ReplaceWithLineBreaks(std::string_view text, std::string_view separator) {
    std::string result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (!separator.empty() && text.substr(i, separator.size()) == separator) {
            result.push_back('\n');
            i += separator.size();
            continue;
        }
        // A double-byte character moves as a whole, so its trail byte never starts a match.
        const std::size_t step =
            toolkit::IsSjisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
        result.append(text.substr(i, step));
        i += step;
    }
    return result;
}
