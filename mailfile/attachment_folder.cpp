/*
 * Writes a mail's attachments into one directory held open as a descriptor, so files are created
 * and removed through it and the path is not looked up again. Save picks a free name, has the mail
 * write the content, and removes the file when writing or closing fails. A map kept between calls
 * remembers where the numbering of each name goes on.
 */
#include "attachment_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "errors.h"
#include "sjis_unicode.h"
#include "text_file.h"

namespace mailparts {
namespace {

// NAME.EXT with "-n" before the extension from the second on.
std::string Numbered(const std::string& name, unsigned n) {
    if (n < 2) return name;
    const std::size_t dot = name.rfind('.');
    // A leading dot starts no extension: "a.pdf" with 2 gives "a-2.pdf", ".rc" gives ".rc-2".
    const std::size_t at = dot == std::string::npos || dot == 0 ? name.size() : dot;
    return name.substr(0, at) + '-' + std::to_string(n) + name.substr(at);
}

[[noreturn]] void ThrowWriteError(const std::string& path, int error) {
    throw toolkit::WriteError::OfFile(path, std::strerror(error));
}

}  // namespace

AttachmentFolder::AttachmentFolder(const std::string& path)
    : path_(toolkit::WithTrailingSeparator(path)),
      fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) throw toolkit::FileOpenError(path, std::strerror(errno));
}

AttachmentFolder::~AttachmentFolder() { ::close(fd_); }

std::string AttachmentFolder::Save(const MailAttachments& mail, std::size_t i) {
    // The safe name is Shift_JIS; file names here are the system's UTF-8.
    const std::string name = toolkit::SjisToUtf8(mail.List().at(i).name);
    unsigned& next = nextNumber_[name];
    std::string chosen;
    int fd = -1;
    for (unsigned n = next < 1 ? 1 : next;; ++n) {
        chosen = Numbered(name, n);
        // O_EXCL makes the test for an existing name and the creation one step; only EEXIST moves
        // on to the next number.
        fd = ::openat(fd_, chosen.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            next = n + 1;
            break;
        }
        if (errno != EEXIST) ThrowWriteError(path_ + chosen, errno);
    }
    const std::string written = path_ + chosen;
    if (const int error = mail.WriteTo(i, fd); error != 0) {
        ::close(fd);
        ::unlinkat(fd_, chosen.c_str(), 0);
        ThrowWriteError(written, error);
    }
    if (::close(fd) != 0) {
        // Kept first, since unlinkat may overwrite errno.
        const int error = errno;
        ::unlinkat(fd_, chosen.c_str(), 0);
        ThrowWriteError(written, error);
    }
    return written;
}

}  // namespace mailparts
