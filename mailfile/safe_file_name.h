// Text from a mail made safe as part of a file name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Appends the UTF-8 of a Shift_JIS text as part of a file name: no
// separator, control character, bidirectional mark or character some file
// systems refuse, no leading dot or space, at most maxBytes bytes of whole
// characters.
void AppendSafeFileName(std::string_view sjis, std::size_t maxBytes, std::string& out);
