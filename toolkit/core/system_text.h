// What the operating system gives as text (paths, command-line arguments, the
// reasons it names) stays in its own encoding wherever it is used; only what a
// message or a printout shows of it becomes program text (Shift_JIS). UTF-8 is
// the system's encoding on the systems we build for, as Qt takes it too.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace toolkit {

// The text as the user reads it: every character kept (one code page 932
// lacks travels as the program's text carries it; a byte that is not UTF-8
// becomes U+FFFD).
std::string SjisFromSystemText(std::string_view text);
// The same for a path.
std::string SjisFromPath(const std::filesystem::path& path);

}  // namespace toolkit
