// Standard output as a stream that remembers why a write failed, so the tool
// can say so instead of ending with success.
#pragma once

#include <streambuf>
#include <string>

namespace qibtool {

class FdOutputBuffer : public std::streambuf {
public:
    explicit FdOutputBuffer(int fd);
    ~FdOutputBuffer() override;
    FdOutputBuffer(const FdOutputBuffer&) = delete;
    FdOutputBuffer& operator=(const FdOutputBuffer&) = delete;

    // errno of the first failed write, 0 while none failed.
    int Error() const { return error_; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    bool WriteAll(const char* data, std::size_t size);
    bool Drain();

    int fd_;
    int error_ = 0;
    char buffer_[1 << 16];
};

// Fills closed descriptors 0 to 2 with /dev/null opened read-only: no file the
// tool opens later takes their place, and writes to a closed standard output
// still fail (EBADF) rather than land in that file.
void GuardStandardDescriptors();

// The reason a stream's writes failed, in a few words.
std::string OutputFailureReason(const std::ostream& out);

}  // namespace qibtool
