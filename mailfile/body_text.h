// The text of a mail's body as a user reads it, the same in the body view,
// the print job, qibtool and the body search.
#pragma once

#include <string>
#include <string_view>

namespace mailbody {

// The body of the whole mail's bytes as Shift_JIS lines joined by '\n'; a
// NUL byte anywhere in the mail hides nothing after it. The text part a reader shows:
// in an alternative the plain text, else the first text part; HTML as
// readable text; transfer encodings and the charset decoded over the whole
// part. Empty when the mail holds no text to read (only attachments).
std::string BodyText(std::string_view mail);

}  // namespace mailbody
