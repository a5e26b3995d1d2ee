// Errors that pass to the caller; the event loop shows them and goes on.
// An error carries what went wrong as a kind and its data; what() is a plain
// English sentence for logs and the command line. Each front end words the
// kinds in its own language (the window in Japanese).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace toolkit {

enum class ErrorKind {
    Other,          // what() says it all
    CannotOpen,     // fileName, reason
    CannotRead,     // fileName, reason
    CannotWrite,    // fileName, reason
    TooLarge,       // fileName, amount (bytes), limit (bytes; 0: not told)
    NoRoomForText,  // amount: the width left for text (dots), not positive
    Aborted,        // nothing to tell
};

class Error : public std::runtime_error {
public:
    // A problem told in the words given.
    explicit Error(const std::string& what) : std::runtime_error(what) {}

    ErrorKind kind() const { return kind_; }
    // The file concerned, as the system names it (UTF-8 here).
    const std::string& fileName() const { return fileName_; }
    // The system's reason ("Permission denied"), if any.
    const std::string& reason() const { return reason_; }
    std::int64_t amount() const { return amount_; }
    std::int64_t limit() const { return limit_; }

protected:
    Error(ErrorKind kind, std::string fileName, std::string reason, std::int64_t amount = 0, std::int64_t limit = 0);

private:
    ErrorKind kind_ = ErrorKind::Other;
    std::string fileName_;
    std::string reason_;
    std::int64_t amount_ = 0;
    std::int64_t limit_ = 0;
};

// A file that cannot be opened.
class FileOpenError : public Error {
public:
    explicit FileOpenError(const std::string& fileName, const std::string& reason = {})
        : Error(ErrorKind::CannotOpen, fileName, reason) {}
};

// The silent abort: the event loop swallows it without a message.
class Abort : public Error {
public:
    Abort() : Error(ErrorKind::Aborted, {}, {}) {}
};

class ReadError : public Error {
public:
    using Error::Error;
    // A file that could not be read to its end.
    static ReadError OfFile(const std::string& fileName, const std::string& reason) {
        return ReadError(ErrorKind::CannotRead, fileName, reason);
    }
};

class WriteError : public Error {
public:
    using Error::Error;
    // A file (or folder) that could not be written.
    static WriteError OfFile(const std::string& fileName, const std::string& reason) {
        return WriteError(ErrorKind::CannotWrite, fileName, reason);
    }
};

// A file far larger than its kind ever is; it was not read.
class FileTooLargeError : public ReadError {
public:
    FileTooLargeError(const std::string& fileName, unsigned long long size, unsigned long long limit = 0)
        : ReadError(ErrorKind::TooLarge, fileName, {}, static_cast<std::int64_t>(size), static_cast<std::int64_t>(limit)) {}
    unsigned long long size() const { return static_cast<unsigned long long>(amount()); }
};

// A page whose margins, columns or line numbers leave no width for text.
class NoRoomForTextError : public Error {
public:
    explicit NoRoomForTextError(std::int64_t widthLeft) : Error(ErrorKind::NoRoomForText, {}, {}, widthLeft) {}
};

}  // namespace toolkit
