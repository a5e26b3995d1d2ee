// Mails whose body is one plain text that lies in the file as it reads:
// no parts, no transfer encoding, no flowed lines, a charset that keeps
// ASCII as ASCII. For them a raw look at the bytes can tell that a text
// is not in the body without decoding it.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// Where such a mail's body starts in its text (cut at its NUL); nullopt for
// any other mail.
std::optional<std::size_t> PlainBodyStart(std::string_view text);
