// Whole-file reading and folder listing.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text_arena.h"

namespace toolkit {

// A file met in a folder listing (see ListFolderPacked): opened by its name in
// the listed folder, one lookup instead of one per part of its path, and
// named by its path in messages.
struct ListedFile {
    int folderFd = -1;     // the listed folder; -1: the file is opened by its path
    const char* name = nullptr;  // NUL-terminated, within that folder
    // The listing saw a regular file there, so it is not looked at again
    // before it is opened; the opened file is still checked, except for a
    // head read, which opens it without following links instead.
    bool regular = false;
};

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
// The same into a buffer reused from file to file.
void ReadWholeFileInto(const std::string& path, const ListedFile& listed, std::string& into);

// Reads the start of a regular file, at least as far as its first empty line
// (or the NUL that ends its text), in chunks: every line before that empty
// line is the same as in the whole file. Errors as ReadWholeFile.
std::string ReadFileHead(const std::string& path);

// Reads the heads of many files, as ReadFileHead does, into one buffer that
// is reused from file to file.
class FileHeadReader {
public:
    // The head of the file at path; valid until the next Read.
    std::string_view Read(const std::string& path, const ListedFile& listed = {});
    // Whether the last Read found the file's first bytes not yet in memory
    // and waited for the disk (false where the system cannot tell).
    bool Waited() const { return waited_; }

private:
    // Grows without filling the new room: every byte is read into place.
    class Buffer {
    public:
        char* data() { return bytes_.get(); }
        std::size_t size() const { return size_; }
        std::size_t capacity() const { return capacity_; }
        void clear() { size_ = 0; }
        void reserve(std::size_t n);
        void resize(std::size_t n);

    private:
        std::unique_ptr<char[]> bytes_;
        std::size_t size_ = 0;
        std::size_t capacity_ = 0;
    };
    Buffer buffer_;
    bool waited_ = false;
};

// A NUL byte ends a text file's text.
std::string_view TextBeforeNul(std::string_view text);

bool FileExists(const std::string& path);

// Names (without folder) of the folder's entries of any kind whose name ends
// with the extension, ASCII letter case ignored, in the order the system lists
// them. Throws FileOpenError when the folder cannot be listed.
std::vector<std::string> ListFolderByExtension(const std::string& folder, std::string_view extension);

// The same entries packed: their names in one arena (each followed by a NUL),
// and for each whether the listing saw a regular file (not a link or anything
// else) there. The folder stays open while the listing lives.
struct FolderListing {
    TextArena names;
    std::vector<std::string_view> entries;
    std::vector<bool> listedRegular;
    std::shared_ptr<void> folder;
    int folderFd = -1;

    ListedFile Entry(std::size_t i) const { return {folderFd, entries[i].data(), listedRegular[i]}; }
};
FolderListing ListFolderPacked(const std::string& folder, std::string_view extension);

// The folder with a trailing separator.
std::string WithTrailingSeparator(std::string folder);

}  // namespace toolkit
