/*
 * Gathers a stream's bytes in a fixed buffer and passes them to a descriptor when the buffer
 * fills, on a flush or at destruction. The errno of the first failed write is kept, and from then
 * on nothing more is written. That errno can be read back through the stream itself, which gives
 * the text for an error message.
 */
#include "fd_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

namespace qibtool {

FdOutputBuffer::FdOutputBuffer(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }

FdOutputBuffer::~FdOutputBuffer() { Drain(); }

bool FdOutputBuffer::WriteAll(const char* data, std::size_t size) {
    if (error_ != 0) return false;
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool FdOutputBuffer::Drain() {
    const bool ok = WriteAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    // The buffer is emptied after a failure too: bytes that could not be written are dropped.
    setp(buffer_, buffer_ + sizeof buffer_);
    return ok;
}

FdOutputBuffer::int_type FdOutputBuffer::overflow(int_type c) {
    if (!Drain()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize FdOutputBuffer::xsputn(const char* s, std::streamsize n) {
    // A piece that would exactly fill the free room already takes the other path: the buffer is
    // drained first, to keep the order, and the piece is written directly.
    if (n < epptr() - pptr()) {
        std::memcpy(pptr(), s, static_cast<std::size_t>(n));
        pbump(static_cast<int>(n));
        return n;
    }
    if (!Drain() || !WriteAll(s, static_cast<std::size_t>(n))) return 0;
    return n;
}

int FdOutputBuffer::sync() { return Drain() ? 0 : -1; }

void GuardStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        // open returns the lowest free number, so going upwards it normally lands on fd itself.
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int filler = ::open("/dev/null", O_RDONLY);
        if (filler >= 0 && filler != fd) {
            ::dup2(filler, fd);
            ::close(filler);
        }
    }
}

std::string OutputFailureReason(const std::ostream& out) {
    const auto* buffer = dynamic_cast<const FdOutputBuffer*>(out.rdbuf());
    if (buffer != nullptr && buffer->Error() != 0) return std::strerror(buffer->Error());
    return "write error";
}

}  // namespace qibtool
