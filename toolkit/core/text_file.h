// Whole-file reading and folder listing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

// Opens a regular file (links followed) for reading and returns its
// descriptor. Anything else (folder, FIFO, socket, device) is never opened, so
// it can neither block the open nor read without end. Throws FileOpenError
// naming the file and the reason.
int OpenRegularFile(const std::string& path);

// Why the file cannot be read, in a few words ("No such file or directory",
// "Permission denied", "Is a directory", "not a regular file"); empty when it
// can be opened.
std::string UnreadableReason(const std::string& path);

// Reads a regular file whole. Throws FileOpenError naming the file and the
// reason when it cannot be opened (see OpenRegularFile), ReadError when
// reading fails.
std::string ReadWholeFile(const std::string& path);

// Reads the start of a regular file, at least as far as its first empty line
// (or the NUL that ends its text), in chunks: every line before that empty
// line is the same as in the whole file. Errors as ReadWholeFile.
std::string ReadFileHead(const std::string& path);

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
