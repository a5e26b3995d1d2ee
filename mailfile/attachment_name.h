// The file name an attachment is saved under.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The Shift_JIS name of attachment number (1, 2, ...) of type mimeType
// ("image/jpeg"), from the name the mail gives it (Shift_JIS, may be
// empty): safe as a file name on any system (see AppendSafeFileName; no
// device name such as CON), at most 150 bytes as UTF-8 with its extension
// kept, and "添付N.EXT" from the type when nothing of the name is left.
std::string AttachmentFileName(std::string_view sjisName, std::size_t number, std::string_view mimeType);

// UTF-8 as Shift_JIS, a character without a Shift_JIS form (or a broken
// sequence) as '_' rather than its bytes.
std::string Utf8NameToSjis(std::string_view utf8);

// The extension files of a MIME type usually have ("pdf"), "bin" for an unknown type.
std::string_view ExtensionOfType(std::string_view mimeType);
