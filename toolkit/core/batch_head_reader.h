// The first bytes of a batch of listed files, asked of the kernel in one call:
// each file opened, read and closed there (io_uring). On this kind of virtual
// machine a system call costs more than the work it asks for; a folder of
// small files reads in half the time. Where the system has no such calls the
// reader is not Ready and the caller reads file by file.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace toolkit {

class BatchHeadReader {
public:
    static constexpr std::size_t kMostFiles = 32;
    // Bytes read of each file by default: a mail's header almost always fits.
    static constexpr std::size_t kHeadRoom = 8192;

    explicit BatchHeadReader(std::size_t room = kHeadRoom);
    ~BatchHeadReader();
    BatchHeadReader(const BatchHeadReader&) = delete;
    BatchHeadReader& operator=(const BatchHeadReader&) = delete;

    bool Ready();

    // Reads the first room bytes of each of the (at most kMostFiles) files
    // names, relative to the open folder folderFd, without following links;
    // a null name is skipped.
    // A read that would wait for the disk is asked again, all of them at once,
    // so that the disk has them all queued.
    void Read(int folderFd, const std::vector<const char*>& names);

    // For file i of the last Read: whether its head was read whole (up to
    // the empty line that ends it, or the end of the file). When not, the
    // caller reads it alone, and learns why.
    bool Got(std::size_t i) const;
    // The bytes read of file i, the head among them.
    std::string_view Head(std::size_t i) const;
    // Whether Head(i) is all of file i.
    bool Whole(std::size_t i) const;
    // Whether file i was not in memory and had to wait for the disk.
    bool Waited(std::size_t i) const;

private:
    struct Ring;
    std::size_t room_;
    std::unique_ptr<char[]> buffer_;
    std::unique_ptr<Ring> ring_;  // ends before the buffer it reads into
    std::vector<int> bytes_;  // read of each file, or -1
    std::vector<char> got_;   // a whole head
    std::vector<char> whole_;
    std::vector<char> waited_;
};

}  // namespace toolkit
