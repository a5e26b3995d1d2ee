#include "text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "ascii_case.h"
#include "errors.h"
#include "text_lines.h"

namespace toolkit {
namespace {

constexpr const char* kNotRegular = "not a regular file";

class FdCloser {
public:
    explicit FdCloser(int fd) : fd_(fd) {}
    ~FdCloser() { ::close(fd_); }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Empty when the status is that of a regular file.
std::string KindProblem(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
    return kNotRegular;
}

// The open descriptor, or -1 with the reason in problem; size gets the size
// the file had when opened, or with withoutSize (for a listed regular file) 0.
int TryOpenRegularFile(const std::string& path, std::string& problem, off_t& size, const ListedFile& listed = {},
                       bool withoutSize = false) {
    // Looking first keeps FIFOs and devices closed (a folder listing that saw
    // a regular file has looked already); the check on the opened descriptor
    // catches an entry swapped in between. O_NONBLOCK lets even such a
    // swapped-in FIFO open without waiting for a writer.
    const int at = listed.folderFd >= 0 ? listed.folderFd : AT_FDCWD;
    const char* const name = listed.folderFd >= 0 ? listed.name : path.c_str();
    size = 0;
    if (listed.regular && withoutSize) {
        // Not following links, what can have been swapped in for the listed
        // file is a file or a FIFO (devices cannot be made there without
        // privilege), and O_NONBLOCK reads a FIFO as empty or as what its
        // writer sends, like any file: no second look is needed. A scan of a
        // folder saves a call per mail.
        const int fd = ::openat(at, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
        if (fd >= 0) return fd;
        if (errno != ELOOP) {
            problem = std::strerror(errno);
            return -1;
        }
        return TryOpenRegularFile(path, problem, size, {listed.folderFd, listed.name, false});  // now a link
    }
    struct stat st {};
    if (!listed.regular) {
        if (::fstatat(at, name, &st, 0) != 0) {
            problem = std::strerror(errno);
            return -1;
        }
        problem = KindProblem(st);
        if (!problem.empty()) return -1;
    }
    const int fd = ::openat(at, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        problem = std::strerror(errno);
        return -1;
    }
    problem = ::fstat(fd, &st) != 0 ? std::strerror(errno) : KindProblem(st);
    size = st.st_size;
    if (problem.empty()) return fd;
    ::close(fd);
    return -1;
}

}  // namespace

int OpenRegularFile(const std::string& path) {
    std::string problem;
    off_t size = 0;
    const int fd = TryOpenRegularFile(path, problem, size);
    if (fd < 0) throw FileOpenError(path, problem);
    return fd;
}

std::string UnreadableReason(const std::string& path) {
    std::string problem;
    off_t size = 0;
    const int fd = TryOpenRegularFile(path, problem, size);
    if (fd >= 0) ::close(fd);
    return problem;
}

namespace {

// The first read of a file; with waited, one that tells whether the bytes
// had to come from the disk (where the system can say so).
ssize_t FirstRead(int fd, char* into, std::size_t room, bool* waited) {
#ifdef RWF_NOWAIT
    if (waited) {
        iovec where{into, room};
        const ssize_t got = ::preadv2(fd, &where, 1, -1, RWF_NOWAIT);
        if (got >= 0) return got;
        // Files that cannot be asked so (a FIFO, some file systems) are read plainly.
        if (errno == EAGAIN) *waited = true;
        else if (errno != EOPNOTSUPP && errno != EINVAL && errno != ENOSYS) return got;
    }
#else
    (void)waited;
#endif
    return ::read(fd, into, room);
}

// Reads the regular file at path into data until its end, or until
// enough(data) says the bytes so far suffice. Room for the first read is
// firstChunk bytes, or with firstChunk 0 the size the file had when opened (a
// hint only: it may grow or shrink meanwhile); the buffer then grows
// geometrically, so every byte is read straight into place and a whole file
// needs no second copy.
template <typename Buffer, typename Enough>
void ReadRegularFile(const std::string& path, const ListedFile& listed, std::size_t firstChunk, Buffer& data,
                     Enough&& enough, bool* waited = nullptr) {
    std::string problem;
    off_t size = 0;
    const int fd = TryOpenRegularFile(path, problem, size, listed, firstChunk > 0);
    if (fd < 0) throw FileOpenError(path, problem);
    const FdCloser file(fd);
    data.clear();
    const std::size_t first = firstChunk > 0 ? firstChunk : static_cast<std::size_t>(size) + 1;
    // A read that filled less than its room has most likely reached the end:
    // the next one only looks, without making (and filling) room for more.
    constexpr std::size_t kLook = 256;
    bool short_ = false;
    for (;;) {
        const std::size_t had = data.size();
        const std::size_t room = had == 0 ? first
                                 : short_ ? kLook
                                          : std::min<std::size_t>(std::max<std::size_t>(had, 4096), 1 << 20);
        data.resize(had + room);
        const ssize_t got =
            had == 0 ? FirstRead(file.get(), data.data(), room, waited) : ::read(file.get(), data.data() + had, room);
        if (got < 0) {
            data.resize(had);
            if (errno == EINTR) continue;
            throw ReadError::OfFile(path, std::strerror(errno));
        }
        data.resize(had + static_cast<std::size_t>(got));
        short_ = static_cast<std::size_t>(got) < room;
        if (got == 0 || enough(std::string_view(data.data(), data.size()))) break;
    }
}

// A mail header is a few kilobytes; a file that has none still takes few calls.
constexpr std::size_t kHeadChunk = 4096;
// Most mails fit at once; the room is filled before each read, so it stays small.
constexpr std::size_t kListedWholeChunk = 8192;

}  // namespace

void FileHeadReader::Buffer::reserve(std::size_t n) {
    if (n <= capacity_) return;
    auto grown = std::make_unique_for_overwrite<char[]>(n);
    if (size_ > 0) std::memcpy(grown.get(), bytes_.get(), size_);
    bytes_ = std::move(grown);
    capacity_ = n;
}

void FileHeadReader::Buffer::resize(std::size_t n) {
    reserve(n);
    size_ = n;
}

std::string_view FileHeadReader::Read(const std::string& path, const ListedFile& listed) {
    HeadEndScan scan;
    waited_ = false;
    ReadRegularFile(
        path, listed, kHeadChunk, buffer_, [&scan](std::string_view data) { return scan.Settled(data); }, &waited_);
    return {buffer_.data(), buffer_.size()};
}

std::string ReadWholeFile(const std::string& path) {
    std::string data;
    ReadWholeFileInto(path, {}, data);
    return data;
}

void ReadWholeFileInto(const std::string& path, const ListedFile& listed, std::string& into) {
    // A file the listing saw needs no size first: reading on until the end
    // costs the call the size would.
    ReadRegularFile(path, listed, listed.regular ? kListedWholeChunk : 0, into, [](std::string_view) { return false; });
}

std::string ReadFileHead(const std::string& path) {
    FileHeadReader reader;
    return std::string(reader.Read(path));
}

std::string_view TextBeforeNul(std::string_view text) {
    const std::size_t nul = text.find('\0');
    return nul == std::string_view::npos ? text : text.substr(0, nul);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::vector<std::string> ListFolderByExtension(const std::string& folder, std::string_view extension) {
    const FolderListing listing = ListFolderPacked(folder, extension);
    return {listing.entries.begin(), listing.entries.end()};
}

FolderListing ListFolderPacked(const std::string& folder, std::string_view extension) {
    const std::string where = folder.empty() ? "." : folder;
    DIR* dir = ::opendir(where.c_str());
    if (dir == nullptr) throw FileOpenError(folder, std::strerror(errno));
    FolderListing listing;
    listing.folder.reset(dir, ::closedir);
    listing.folderFd = ::dirfd(dir);
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            if (errno != 0) throw FileOpenError(folder, std::strerror(errno));
            break;
        }
        const std::string_view name(entry->d_name);
        if (name == "." || name == ".." || !EndsWithIgnoringAsciiCase(name, extension)) continue;
        // Kept with its NUL, so the name can be opened as it is.
        listing.entries.push_back(listing.names.Keep({name.data(), name.size() + 1}).substr(0, name.size()));
        listing.listedRegular.push_back(entry->d_type == DT_REG);
    }
    return listing;
}

std::string WithTrailingSeparator(std::string folder) {
    if (folder.empty()) return "./";
    const char last = folder.back();
    if (last != '/' && last != static_cast<char>(std::filesystem::path::preferred_separator))
        folder.push_back(static_cast<char>(std::filesystem::path::preferred_separator));
    return folder;
}

}  // namespace toolkit
