// The files qibtool export writes: buffered, the first failure kept, and a
// whole-file output that never leaves a half-written or half-replaced file.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace qibtool {

// A file written through a buffer; the first failure's errno is kept.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False with Reason() set when the file cannot be opened.
    bool Open(const std::string& path, int flags, mode_t mode = 0666);
    void Write(std::string_view bytes);
    // Writes what is buffered, with sync also to the disk, and closes the
    // file; false when anything failed.
    bool Close(bool sync = false);
    bool Failed() const { return error_ != 0; }
    int Error() const { return error_; }
    std::string Reason() const;

private:
    void Flush();

    int fd_ = -1;
    int error_ = 0;
    std::string buffer_;
};

// What a path names before it is written.
enum class OutputKind {
    Missing,   // nothing there yet
    Regular,   // a regular file, a link to one, or a dangling link: replaced only on request
    InPlace,   // a device, pipe, folder or /dev path (/dev/stdout): opened and written as it is
};
OutputKind ProbeOutput(const std::string& path);

// An output that appears only complete. A regular file is written under a
// temporary name beside it (a link's target), synced, and renamed over it by
// Commit, so a failure leaves the old file (or none) as it was; the old
// file's permissions are kept. InPlace outputs are written directly.
class WholeFileOutput {
public:
    WholeFileOutput() = default;
    ~WholeFileOutput();  // removes the temporary file unless committed
    WholeFileOutput(const WholeFileOutput&) = delete;
    WholeFileOutput& operator=(const WholeFileOutput&) = delete;

    // kind as ProbeOutput gave it; Regular replaces the file. False with
    // Reason() when nothing can be created.
    bool Open(const std::string& path, OutputKind kind);
    void Write(std::string_view bytes) { file_.Write(bytes); }
    bool Failed() const { return file_.Failed(); }
    // Completes the output. False with Reason(), the temporary file removed,
    // when anything failed; existsNow tells that a file appeared at a
    // missing path meanwhile (it is left alone).
    bool Commit(bool& existsNow);
    // Drops the temporary file: the old file, if any, stays.
    void Discard();
    std::string Reason() const;

private:
    OutputFile file_;
    std::string target_;     // the path the temporary file is renamed to
    std::string temporary_;  // empty when written in place or done
    bool replace_ = false;
    int error_ = 0;
};

}  // namespace qibtool
