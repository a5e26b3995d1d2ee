// The text of a mail's body as a user reads it, the same in the body view,
// the print job, qibtool and the body search.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mailbody {

// The body of the whole mail's bytes as Shift_JIS lines joined by '\n'; a
// NUL byte anywhere in the mail hides nothing after it. The text part a reader shows:
// in an alternative the plain text, else the first text part; HTML as
// readable text; transfer encodings and the charset decoded over the whole
// part. Empty when the mail holds no text to read (only attachments).
std::string BodyText(std::string_view mail);

// The same, and the number of the mail's attachments from the same reading
// of its parts (nullopt when they are not counted: a mail too large or too
// deeply nested).
std::string BodyTextAndAttachments(std::string_view mail, std::optional<std::size_t>& attachments);

}  // namespace mailbody
