#include "ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <utility>

#include "ascii_case.h"
#include "errors.h"

namespace toolkit {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

bool HasEnclosingQuotes(std::string_view text) {
    return text.size() >= 2 && IsQuote(text.front()) && text.back() == text.front();
}

// What a reader gives back for the value part of a key line.
std::string_view ValueAsRead(std::string_view raw) {
    std::string_view value = Trimmed(raw);
    if (HasEnclosingQuotes(value)) value = value.substr(1, value.size() - 2);
    return value;
}

// The value part to write so that reading gives the value back.
std::string ValueToWrite(std::string_view value) {
    const bool quote = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) ||
                                          HasEnclosingQuotes(value));
    if (!quote) return std::string(value);
    std::string quoted;
    quoted.reserve(value.size() + 2);
    quoted.append(1, '"').append(value).append(1, '"');
    return quoted;
}

std::optional<int> ParseDecimal(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Writes all of data to fd, retrying after interruptions and short writes.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

class FdCloser {
public:
    explicit FdCloser(int fd) : fd_(fd) {}
    ~FdCloser() {
        if (fd_ >= 0) ::close(fd_);
    }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {
    FdCloser fd(::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        // A missing file or folder is the normal first start; anything else
        // may hold settings we could not see, so it must not be replaced.
        unreadable_ = errno != ENOENT && errno != ENOTDIR;
        return;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        unreadable_ = true;
        return;
    }
    // One read into a buffer of the file's size; the file is never copied again.
    text_.resize(static_cast<std::size_t>(st.st_size));
    std::size_t length = 0;
    for (;;) {
        char more[1 << 16];
        const bool full = length == text_.size();
        char* target = full ? more : text_.data() + length;
        const std::size_t room = full ? sizeof more : text_.size() - length;
        const ssize_t n = ::read(fd.get(), target, room);
        if (n < 0) {
            if (errno == EINTR) continue;
            unreadable_ = true;
            text_.clear();
            return;
        }
        if (n == 0) break;
        if (full) text_.append(more, static_cast<std::size_t>(n));
        length += static_cast<std::size_t>(n);
    }
    text_.resize(length);
    Parse();
}

void IniFile::Parse() {
    const std::string_view text = text_;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t stop = start;
        while (stop < text.size() && text[stop] != '\r' && text[stop] != '\n') ++stop;
        if (stop == text.size()) {
            lines_.push_back(ParseLine(text.substr(start), {}));
            break;
        }
        const std::size_t endLength = text.compare(stop, 2, "\r\n") == 0 ? 2 : 1;
        const std::string_view end = text.substr(stop, endLength);
        lines_.push_back(ParseLine(text.substr(start, stop - start), end));
        start = stop + endLength;
    }
    // New lines take the file's own line end.
    for (const Line& line : lines_) {
        if (!line.end.empty()) {
            newLineEnd_ = line.end;
            break;
        }
    }
}

IniFile::Line IniFile::ParseLine(std::string_view text, std::string_view end) {
    Line line;
    line.text = text;
    line.end = end;
    const std::string_view trimmed = Trimmed(text);
    if (trimmed.empty() || trimmed.front() == ';') return line;
    if (trimmed.front() == '[') {
        line.kind = Kind::Section;
        const std::string_view inside = trimmed.substr(1);
        line.name = Trimmed(inside.substr(0, inside.find(']')));
        return line;
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return line;
    line.kind = Kind::Key;
    line.name = Trimmed(text.substr(0, equals));
    std::size_t valueStart = equals + 1;
    while (valueStart < text.size() && IsBlank(text[valueStart])) ++valueStart;
    line.valueStart = valueStart;
    line.value = ValueAsRead(text.substr(valueStart));
    return line;
}

std::size_t IniFile::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Kind::Section && EqualsIgnoringAsciiCase(lines_[i].name, section)) return i;
    return std::string_view::npos;
}

std::size_t IniFile::FindKey(std::string_view section, std::string_view key) const {
    bool inSection = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.deleted) continue;
        if (line.kind == Kind::Section)
            inSection = EqualsIgnoringAsciiCase(line.name, section);
        else if (inSection && line.kind == Kind::Key && EqualsIgnoringAsciiCase(line.name, key))
            return i;
    }
    return std::string_view::npos;
}

std::optional<std::string_view> IniFile::ReadValue(std::string_view section, std::string_view key) const {
    const std::size_t i = FindKey(section, key);
    if (i == std::string_view::npos) return std::nullopt;
    return lines_[i].value;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    return std::string(ReadValue(section, key).value_or(defaultValue));
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
    const auto value = ReadValue(section, key);
    if (!value) return defaultValue;
    return ParseDecimal(*value).value_or(defaultValue);
}

void IniFile::ForEachKey(std::string_view section,
                         const std::function<void(std::string_view, std::string_view)>& fn) const {
    bool inSection = false;
    for (const Line& line : lines_) {
        if (line.deleted) continue;
        if (line.kind == Kind::Section)
            inSection = EqualsIgnoringAsciiCase(line.name, section);
        else if (inSection && line.kind == Kind::Key)
            fn(line.name, line.value);
    }
}

std::string_view IniFile::Keep(std::string text) {
    owned_.push_back(std::move(text));
    return owned_.back();
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const std::string valueText = ValueToWrite(value);
    const std::size_t found = FindKey(section, key);
    if (found != std::string_view::npos) {
        Line& line = lines_[found];
        if (line.value == value) return;
        std::string text(line.text.substr(0, line.valueStart));
        text += valueText;
        line = ParseLine(Keep(std::move(text)), line.end);
        modified_ = true;
        return;
    }
    modified_ = true;
    std::string keyLine(key);
    keyLine.append(1, '=').append(valueText);

    const std::size_t header = FindSection(section);
    if (header != std::string_view::npos) {
        // After the section's last key; comments and blank lines below it stay below.
        std::size_t last = header;
        for (std::size_t i = header + 1; i < lines_.size() && lines_[i].kind != Kind::Section; ++i)
            if (!lines_[i].deleted && lines_[i].kind == Kind::Key) last = i;
        if (lines_[last].end.empty()) lines_[last].end = newLineEnd_;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                      ParseLine(Keep(std::move(keyLine)), newLineEnd_));
        return;
    }

    // A new section at the end, set off by a blank line.
    std::size_t last = lines_.size();
    while (last > 0 && lines_[last - 1].deleted) --last;
    if (last > 0) {
        Line& previous = lines_[last - 1];
        if (previous.end.empty()) previous.end = newLineEnd_;
        if (!Trimmed(previous.text).empty()) lines_.push_back(ParseLine({}, previous.end));
    }
    std::string headerLine = "[";
    headerLine.append(section).append(1, ']');
    lines_.push_back(ParseLine(Keep(std::move(headerLine)), newLineEnd_));
    lines_.push_back(ParseLine(Keep(std::move(keyLine)), newLineEnd_));
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
    DeleteKeysIf(section, [key](std::string_view name) { return EqualsIgnoringAsciiCase(name, key); });
}

void IniFile::DeleteKeysIf(std::string_view section, const std::function<bool(std::string_view)>& accept) {
    bool inSection = false;
    for (Line& line : lines_) {
        if (line.deleted) continue;
        if (line.kind == Kind::Section) {
            inSection = EqualsIgnoringAsciiCase(line.name, section);
        } else if (inSection && line.kind == Kind::Key && accept(line.name)) {
            line.deleted = true;
            modified_ = true;
        }
    }
}

void IniFile::ThrowWriteError() const { throw WriteError(path_ + " に書き込めません"); }

void IniFile::UpdateFile() {
    if (!modified_) return;
    if (unreadable_) ThrowWriteError();

    // Through a symbolic link the file it names is replaced, not the link.
    std::string target = path_;
    std::error_code ec;
    if (std::filesystem::is_symlink(target, ec)) {
        const std::filesystem::path resolved = std::filesystem::canonical(target, ec);
        if (!ec) target = resolved.string();
    }
    struct stat st {};
    const bool existed = ::stat(target.c_str(), &st) == 0;
    // A file made read-only is left alone, as the user asked.
    if (existed && ::access(target.c_str(), W_OK) != 0) ThrowWriteError();

    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = target + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) ThrowWriteError();
    FdCloser file(fd);
    const auto fail = [&]() {
        ::close(file.release());
        ::unlink(temp.c_str());
        ThrowWriteError();
    };
    if (existed) (void)::fchmod(fd, st.st_mode & 07777);

    std::string buffer;
    constexpr std::size_t kBufferSize = 1 << 16;
    buffer.reserve(kBufferSize);
    const auto put = [&](std::string_view piece) {
        if (buffer.size() + piece.size() > kBufferSize) {
            if (!WriteAll(fd, buffer)) return false;
            buffer.clear();
        }
        if (piece.size() >= kBufferSize) return WriteAll(fd, piece);
        buffer.append(piece);
        return true;
    };
    for (const Line& line : lines_) {
        if (line.deleted) continue;
        if (!put(line.text) || !put(line.end)) fail();
    }
    if (!WriteAll(fd, buffer) || ::fsync(fd) != 0) fail();
    if (::close(file.release()) != 0) {
        ::unlink(temp.c_str());
        ThrowWriteError();
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        ThrowWriteError();
    }
    // The rename itself reaches the disk with the folder.
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    FdCloser dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) (void)::fsync(dir.get());
    modified_ = false;
}

}  // namespace toolkit
