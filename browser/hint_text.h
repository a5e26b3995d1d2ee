// Help-label text: hints use a separator where the label breaks its lines.
#pragma once

#include <string>
#include <string_view>

// Every occurrence of separator, matched only where a Shift_JIS character
// begins, becomes one line feed.
std::string ReplaceWithLineBreaks(std::string_view text, std::string_view separator);
