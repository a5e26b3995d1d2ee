// Errors that pass to the caller; the event loop shows them and goes on.
#pragma once

#include <stdexcept>
#include <string>

namespace toolkit {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that cannot be opened; the message (UTF-8, like the file names) names the file.
class FileOpenError : public Error {
public:
    explicit FileOpenError(const std::string& fileName, const std::string& reason = {})
        : Error("ファイル \"" + fileName + "\" を開けません。" + (reason.empty() ? "" : " (" + reason + ")")),
          fileName_(fileName) {}
    const std::string& fileName() const { return fileName_; }

private:
    std::string fileName_;
};

// The silent abort: the event loop swallows it without a message.
class Abort : public Error {
public:
    Abort() : Error("Operation aborted") {}
};

class ReadError : public Error {
public:
    using Error::Error;
};

class WriteError : public Error {
public:
    using Error::Error;
};

// A file far larger than its kind ever is; it was not read.
class FileTooLargeError : public ReadError {
public:
    FileTooLargeError(const std::string& fileName, unsigned long long size)
        : ReadError(fileName + " is too large (" + std::to_string(size) + " bytes)"), fileName_(fileName), size_(size) {}
    const std::string& fileName() const { return fileName_; }
    unsigned long long size() const { return size_; }

private:
    std::string fileName_;
    unsigned long long size_;
};

}  // namespace toolkit
