// The header fields that say what a mail's body is: the only ones the body
// reading hands to GMime, and so the only ones a quick scan of the body may
// look at.
#pragma once

#include <cstddef>
#include <string_view>

#include "ascii_case.h"

namespace mailbody {

// Whether a header line starts such a field (Content-*, MIME-Version).
inline bool IsContentField(std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    std::string_view name = line.substr(0, colon);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    return toolkit::StartsWithIgnoringAsciiCase(name, "content-") || toolkit::EqualsIgnoringAsciiCase(name, "mime-version");
}

// Where the body starts: past the line break of the empty line that starts at lineStart.
inline std::size_t AfterEmptyLine(std::string_view mail, std::size_t lineStart) {
    if (lineStart < mail.size() && mail[lineStart] == '\r') ++lineStart;
    if (lineStart < mail.size() && mail[lineStart] == '\n') ++lineStart;
    return lineStart;
}

}  // namespace mailbody
