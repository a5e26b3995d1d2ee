/*
 * Writes output files so that a failure is reported with its reason and an old file is replaced
 * only as a whole. The caller probes the path, opens with the kind it got, writes, and then
 * commits or discards. Missing and Regular targets are written to a temporary file in the same
 * folder, which Commit renames into place; InPlace targets are written directly, so nothing can be
 * taken back.
 */
#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qibtool {
namespace {

constexpr std::size_t kFlushAt = 1 << 16;
// The ending fits in the rest: with a 7-digit process id and the number 100 it takes 16 bytes, 216
// in all.
constexpr std::size_t kMaxStemBytes = 200;  // of a file name's 255

// After a rename the folder's entry must reach the disk too; a failure here
// changes nothing the user could act on.
void SyncFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

OutputFile::~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool OutputFile::Open(const std::string& path, int flags, mode_t mode) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, mode);
    error_ = fd_ < 0 ? errno : 0;
    return fd_ >= 0;
}

void OutputFile::Write(std::string_view bytes) {
    buffer_.append(bytes);
    if (buffer_.size() >= kFlushAt) Flush();
}

bool OutputFile::Close(bool sync) {
    Flush();
    // The first error is the one kept: syncing is skipped after a failed write, and a failing
    // close does not overwrite an earlier errno.
    if (fd_ >= 0 && sync && error_ == 0 && ::fsync(fd_) != 0) error_ = errno;
    if (fd_ >= 0 && ::close(fd_) != 0 && error_ == 0) error_ = errno;
    fd_ = -1;
    return error_ == 0;
}

std::string OutputFile::Reason() const { return std::strerror(error_); }

void OutputFile::Flush() {
    const char* p = buffer_.data();
    std::size_t left = buffer_.size();
    // After an error the loop stops and the buffer is still cleared, so later writes are dropped
    // instead of piling up.
    while (left > 0 && error_ == 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno != EINTR) error_ = errno;
            continue;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    buffer_.clear();
}

OutputKind ProbeOutput(const std::string& path) {
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0) return OutputKind::Missing;  // other reasons show when it is created
    if (path.rfind("/dev/", 0) == 0) return OutputKind::InPlace;         // /dev/stdout may lead to a regular file
    struct stat st {};
    // A link that leads nowhere counts as Regular, so it is treated as something that exists.
    if (::stat(path.c_str(), &st) != 0) return S_ISLNK(entry.st_mode) ? OutputKind::Regular : OutputKind::InPlace;
    return S_ISREG(st.st_mode) ? OutputKind::Regular : OutputKind::InPlace;
}

WholeFileOutput::~WholeFileOutput() { Discard(); }

bool WholeFileOutput::Open(const std::string& path, OutputKind kind) {
    target_ = path;
    replace_ = kind == OutputKind::Regular;
    error_ = 0;
    if (kind == OutputKind::InPlace) return file_.Open(path, O_TRUNC);
    struct stat old {};
    bool keepMode = false;
    if (replace_) {
        // A link stays a link: the file it leads to is replaced.
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            target_ = real;
            std::free(real);
        }
        // When the link leads nowhere there is no real path: target_ stays the link's own path and
        // no mode is carried over.
        keepMode = ::stat(target_.c_str(), &old) == 0;
    }
    // OUT.PID-N.tmp, the name cut short enough to leave room for the ending.
    std::string stem = target_;
    const std::size_t nameStart = stem.rfind('/') + 1;  // 0 without a folder
    if (stem.size() - nameStart > kMaxStemBytes) stem.resize(nameStart + kMaxStemBytes);
    for (unsigned n = 0;; ++n) {
        temporary_ = stem + '.' + std::to_string(::getpid()) + '-' + std::to_string(n) + ".tmp";
        // O_EXCL keeps an existing file from being used. A file that will take over old
        // permissions starts as 0600, so it is not open to others before the chmod below.
        if (file_.Open(temporary_, O_EXCL, keepMode ? 0600 : 0666)) break;
        if (file_.Error() != EEXIST || n >= 100) {
            temporary_.clear();
            return false;
        }
    }
    if (keepMode) ::chmod(temporary_.c_str(), old.st_mode & 0777);
    return true;
}

bool WholeFileOutput::Commit(bool& existsNow) {
    existsNow = false;
    // Only a temporary file is synced, so that its contents are on disk before the rename makes
    // them the target.
    if (!file_.Close(!temporary_.empty())) {
        Discard();
        return false;
    }
    if (temporary_.empty()) return true;
    int done;
    if (replace_) {
        done = ::rename(temporary_.c_str(), target_.c_str());
    } else {
        // Checks and renames in one step: a file that appeared at the target since the probe gives
        // EEXIST, which the caller learns through existsNow.
        done = ::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE);
        if (done != 0 && (errno == EINVAL || errno == ENOSYS))  // a file system without it
            done = ::rename(temporary_.c_str(), target_.c_str());
    }
    if (done != 0) {
        error_ = errno;
        existsNow = error_ == EEXIST;
        Discard();
        return false;
    }
    // Forgotten once renamed, so that Discard in the destructor has nothing to remove.
    temporary_.clear();
    SyncFolderOf(target_);
    return true;
}

void WholeFileOutput::Discard() {
    if (temporary_.empty()) return;
    file_.Close();
    ::unlink(temporary_.c_str());
    temporary_.clear();
}

std::string WholeFileOutput::Reason() const { return error_ != 0 ? std::strerror(error_) : file_.Reason(); }

}  // namespace qibtool
