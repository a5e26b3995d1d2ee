// Paths stay in the system's own encoding wherever they are used; only what a
// message or a printout shows of one becomes program text (Shift_JIS).
#pragma once

#include <filesystem>
#include <string>

namespace toolkit {

// The path as the user reads it: every character kept (a character code page
// 932 lacks travels as the program's text carries it; a byte that is not UTF-8
// shows as U+FFFD).
std::string SjisFromPath(const std::filesystem::path& path);

}  // namespace toolkit
