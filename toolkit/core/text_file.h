// Whole-file reading and folder listing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

// Reads a file whole. Throws FileOpenError naming the file when it cannot be
// opened (missing, a folder, no permission), ReadError when reading fails.
std::string ReadWholeFile(const std::string& path);

// A NUL byte ends a text file's text.
std::string_view TextBeforeNul(std::string_view text);

bool FileExists(const std::string& path);

// Names (without folder) of the folder's entries of any kind whose name ends
// with the extension, ASCII letter case ignored, in the order the system lists
// them. Throws FileOpenError when the folder cannot be listed.
std::vector<std::string> ListFolderByExtension(const std::string& folder, std::string_view extension);

// The folder with a trailing separator.
std::string WithTrailingSeparator(std::string folder);

}  // namespace toolkit
