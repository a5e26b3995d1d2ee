/*
 * Reads an INI file into a list of lines, answers lookups from that list and writes it back as a
 * whole. Each line holds views into the text read at construction or into strings kept for changed
 * and added lines, so that storage must stay in place for the life of the object. Edits touch only
 * the list and set a modified flag; saving writes the lines that are not deleted to a temporary
 * file and renames it over the target. A file that exists but could not be read is remembered as
 * such, and saving changes to it throws.
 */
#include "ini_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <limits>
#include <utility>

#include "ascii_case.h"
#include "errors.h"
#include "plain_decimal.h"

namespace toolkit {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsQuote(char c) { return c == '"' || c == '\''; }

// Two characters are the least, so a lone quote is not taken for a pair; both ends must be the
// same quote character.
bool HasEnclosingQuotes(std::string_view text) {
    return text.size() >= 2 && IsQuote(text.front()) && text.back() == text.front();
}

// What a reader gives back for the value part of a key line.
std::string_view ValueAsRead(std::string_view raw) {
    // Trimming comes first and only one pair is removed, so blanks inside the quotes survive.
    std::string_view value = TrimSpacesAndTabs(raw);
    if (HasEnclosingQuotes(value)) value = value.substr(1, value.size() - 2);
    return value;
}

// The value part to write so that reading gives the value back.
std::string ValueToWrite(std::string_view value) {
    // A value with quotes of its own gets a second pair, since reading takes one off: 'x' is
    // written as "'x'" and comes back as 'x'.
    const bool quote = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) ||
                                          HasEnclosingQuotes(value));
    if (!quote) return std::string(value);
    std::string quoted;
    quoted.reserve(value.size() + 2);
    quoted.append(1, '"').append(value).append(1, '"');
    return quoted;
}

std::optional<int> ParseDecimal(std::string_view text) {
    // from_chars takes a minus sign but no plus, so the plus is removed by hand. Without the
    // second test "+-5" would then pass as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // The end test refuses trailing text such as "12px"; empty and overflowing input is reported
    // through error.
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
    // Hands the descriptor over and leaves -1 behind, so the destructor does not close it a second
    // time.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// The process id in the name of one of our temporary files beside the file
// named fileName ("<fileName>.<pid>-<attempt>.tmp"); none for any other name.
std::optional<pid_t> TemporaryFileOwner(std::string_view name, std::string_view fileName) {
    // The length test keeps the prefix and ".tmp" from overlapping, which would make the
    // subtraction below wrap around. For the file a.ini, the name a.ini.123-0.tmp leaves ".123-0"
    // and so the owner 123.
    if (name.size() < fileName.size() + 4 || !name.starts_with(fileName) || !name.ends_with(".tmp"))
        return std::nullopt;
    name = name.substr(fileName.size(), name.size() - fileName.size() - 4);
    if (!name.starts_with('.')) return std::nullopt;
    name.remove_prefix(1);
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const auto pid = PlainDecimal(name.substr(0, dash));
    // Zero and negative ids are refused because kill treats them as process groups, not as one
    // process.
    if (!pid || !PlainDecimal(name.substr(dash + 1)) || *pid <= 0 || *pid > std::numeric_limits<pid_t>::max())
        return std::nullopt;
    return static_cast<pid_t>(*pid);
}

// A save killed half way leaves its temporary file behind; those of processes
// that no longer exist are removed. Another running save's file is left alone.
void RemoveStaleTemporaryFiles(const std::string& target) {
    const std::filesystem::path path(target);
    const std::string fileName = path.filename().string();
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::optional<pid_t> owner = TemporaryFileOwner(name, fileName);
        if (!owner || *owner == ::getpid()) continue;
        // Signal 0 sends nothing and only probes. Just ESRCH proves that the process is gone; a
        // refusal for lack of permission means it still runs.
        if (::kill(*owner, 0) == 0 || errno != ESRCH) continue;
        struct stat st {};
        // lstat does not follow links, so only a regular file of that name is removed. Failures
        // are ignored, as the save does not depend on this cleanup.
        if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode)) (void)::unlink(it->path().c_str());
    }
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {
    // O_NONBLOCK keeps the open from waiting when the path is a named pipe; the type is checked
    // right after.
    FdCloser fd(::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        // A missing file or folder is the normal first start; anything else
        // may hold settings we could not see, so it must not be replaced.
        unreadable_ = errno != ENOENT && errno != ENOTDIR;
        readError_ = errno;
        return;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        unreadable_ = true;
        readError_ = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return;
    }
    const auto tooLarge = [this](unsigned long long size) {
        unreadable_ = true;
        readError_ = EFBIG;
        tooLargeSize_ = size;
    };
    // Checked before the buffer is allocated, so a huge file costs no memory.
    if (static_cast<unsigned long long>(st.st_size) > kMostBytes) {
        tooLarge(static_cast<unsigned long long>(st.st_size));
        return;
    }
    // One read into a buffer of the file's size; the file is never copied again.
    // A file that grows meanwhile is read up to one byte past the bound.
    constexpr std::size_t kLimit = kMostBytes + 1;
    text_.resize(static_cast<std::size_t>(st.st_size));
    std::size_t length = 0;
    for (;;) {
        char more[1 << 16];
        // Once the expected size is filled, reading goes on into a side buffer to find the end of
        // the file or text added since fstat. At kMostBytes + 1 bytes there is no room left and
        // the loop stops, which the length check below reports as too large.
        const bool full = length == text_.size();
        char* target = full ? more : text_.data() + length;
        const std::size_t room = full ? std::min(sizeof more, kLimit - length) : text_.size() - length;
        if (room == 0) break;
        const ssize_t n = ::read(fd.get(), target, room);
        if (n < 0) {
            if (errno == EINTR) continue;
            unreadable_ = true;
            readError_ = errno;
            text_.clear();
            return;
        }
        if (n == 0) break;
        if (full) text_.append(more, static_cast<std::size_t>(n));
        length += static_cast<std::size_t>(n);
    }
    if (length > kMostBytes) {
        // Assigning a new string gives the memory back, which clear() need not do.
        text_ = std::string();
        tooLarge(length);
        return;
    }
    // Cuts off the unused tail if the file shrank while being read. From Parse on, the lines point
    // into text_, so it must not change any more.
    text_.resize(length);
    Parse();
}

void IniFile::Parse() {
    std::string_view text = text_;
    // Read as if the mark were not there; it is written back before the first line.
    byteOrderMark_ = text.starts_with(kByteOrderMark);
    if (byteOrderMark_) text.remove_prefix(kByteOrderMark.size());
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t stop = start;
        while (stop < text.size() && text[stop] != '\r' && text[stop] != '\n') ++stop;
        // Only an unfinished last line gets here, with an empty end. Text that ends in a line
        // break yields no extra empty line.
        if (stop == text.size()) {
            lines_.push_back(ParseLine(text.substr(start), {}));
            break;
        }
        // A "\r\n" pair counts as one line end; a single "\r" or "\n" also ends a line.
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

// Sorts one line into section, key or other and stores views only, so the caller must pass text
// that outlives the object's lines.
IniFile::Line IniFile::ParseLine(std::string_view text, std::string_view end) {
    Line line;
    line.text = text;
    line.end = end;
    const std::string_view trimmed = TrimSpacesAndTabs(text);
    if (trimmed.empty() || trimmed.front() == ';') return line;
    if (trimmed.front() == '[') {
        line.kind = Kind::Section;
        const std::string_view inside = trimmed.substr(1);
        // Without a closing bracket find returns npos and the rest of the line is the name; text
        // after the bracket is ignored.
        line.name = TrimSpacesAndTabs(inside.substr(0, inside.find(']')));
        return line;
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return line;
    line.kind = Kind::Key;
    line.name = TrimSpacesAndTabs(text.substr(0, equals));
    // Blanks after the equals sign are left out of the value part, so a rewrite keeps them: in
    // "key = old" valueStart is 6, and a new value gives "key = new".
    std::size_t valueStart = equals + 1;
    while (valueStart < text.size() && IsBlank(text[valueStart])) ++valueStart;
    line.valueStart = valueStart;
    line.value = ValueAsRead(text.substr(valueStart));
    return line;
}

std::size_t IniFile::FindSection(std::string_view section) const {
    // No test for deleted is needed, because only key lines are ever marked so.
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Kind::Section && EqualsIgnoringAsciiCase(lines_[i].name, section)) return i;
    return std::string_view::npos;
}

std::size_t IniFile::FindKey(std::string_view section, std::string_view key) const {
    // Starts false, so keys above the first header match no section. Each header sets it anew, so
    // a section that appears twice is searched in both places.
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
        // fn runs while lines_ is being walked, so it must not add keys to this object: an
        // insertion would invalidate the loop.
        if (line.kind == Kind::Section)
            inSection = EqualsIgnoringAsciiCase(line.name, section);
        else if (inSection && line.kind == Kind::Key)
            fn(line.name, line.value);
    }
}

std::string_view IniFile::Keep(std::string text) {
    // Strings are only added, never removed, and a deque does not move its elements when it grows
    // at the end. Views handed out earlier therefore stay valid even after their key is changed.
    owned_.push_back(std::move(text));
    return owned_.back();
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const std::string valueText = ValueToWrite(value);
    const std::size_t found = FindKey(section, key);
    if (found != std::string_view::npos) {
        Line& line = lines_[found];
        // An equal value leaves the file unmodified, so a later UpdateFile has nothing to write
        // for it.
        if (line.value == value) return;
        // Everything up to the value is copied from the old line, which keeps the spelling of the
        // key and its spacing. The line is then parsed again so that its views point into the kept
        // string.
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
        // Stops at the next header, so the key joins the first section of that name. With no key
        // left there, it goes directly below the header.
        for (std::size_t i = header + 1; i < lines_.size() && lines_[i].kind != Kind::Section; ++i)
            if (!lines_[i].deleted && lines_[i].kind == Kind::Key) last = i;
        // An unfinished last line needs a line end first, or the new key would be glued onto it.
        if (lines_[last].end.empty()) lines_[last].end = newLineEnd_;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                      ParseLine(Keep(std::move(keyLine)), newLineEnd_));
        return;
    }

    // A new section at the end, set off by a blank line.
    std::size_t last = lines_.size();
    while (last > 0 && lines_[last - 1].deleted) --last;
    // Deleted lines at the end are passed over, as they will not be written. Adding y=2 in section
    // b to "[a]", "x=1" ends the x line, then appends a blank line, "[b]" and "y=2". An empty file
    // gets no blank line.
    if (last > 0) {
        Line& previous = lines_[last - 1];
        if (previous.end.empty()) previous.end = newLineEnd_;
        if (!TrimSpacesAndTabs(previous.text).empty()) lines_.push_back(ParseLine({}, previous.end));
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
            // The line is only marked and stays in the list; lookups and saving skip it. The flag
            // is set only when a key really goes, so deleting an absent one causes no rewrite.
            line.deleted = true;
            modified_ = true;
        }
    }
}

bool IniFile::HoldsOnlySection(std::string_view section) const {
    bool inSection = false;
    for (const Line& line : lines_) {
        // Blank and deleted lines do not count, but a comment above the section does. A file
        // without any other line gives false, since no header was met.
        if (line.deleted || TrimSpacesAndTabs(line.text).empty()) continue;
        if (line.kind == Kind::Section) inSection = EqualsIgnoringAsciiCase(line.name, section);
        if (!inSection) return false;
    }
    return inSection;
}

void IniFile::ThrowIfTooLarge() const {
    if (tooLargeSize_) throw FileTooLargeError(path_, *tooLargeSize_);
}

void IniFile::ThrowWriteError(int error) const {
    throw WriteError::OfFile(path_, std::strerror(error));
}

void IniFile::UpdateFile() {
    if (!modified_) return;
    // Comes after the test for changes, so an unreadable file is no error until something was to
    // be saved in it.
    if (unreadable_) ThrowWriteError(readError_);

    // Through a symbolic link the file it names is replaced, not the link.
    std::string target = path_;
    std::error_code ec;
    // The real path is needed for the temporary file too: it must lie in the target's own folder
    // for the rename to work in one step.
    if (std::filesystem::is_symlink(target, ec)) {
        const std::filesystem::path resolved = std::filesystem::canonical(target, ec);
        if (!ec) target = resolved.string();
    }
    struct stat st {};
    const bool existed = ::stat(target.c_str(), &st) == 0;
    // A file made read-only is left alone, as the user asked; root too, who
    // could write it anyway, is held by the mode.
    if (existed && (st.st_mode & S_IWUSR) == 0) ThrowWriteError(EACCES);
    // Renaming needs rights on the folder only, so without this test a file the user may not write
    // would still be replaced.
    if (existed && ::access(target.c_str(), W_OK) != 0) ThrowWriteError(errno);
    RemoveStaleTemporaryFiles(target);

    std::string temp;
    int fd = -1;
    // O_EXCL refuses an existing name, and only then is the next number tried. Other errors would
    // come back for every number, so they end the loop at once.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = target + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) ThrowWriteError(errno);
    FdCloser file(fd);
    const auto fail = [&]() {
        // Saved first, because close and unlink may overwrite errno.
        const int error = errno;
        ::close(file.release());
        ::unlink(temp.c_str());
        ThrowWriteError(error);
    };
    // The mode given to open is narrowed by the umask, so the old file's exact bits are set here.
    // A new file keeps what open gave it.
    if (existed && ::fchmod(fd, st.st_mode & 07777) != 0) fail();

    std::string buffer;
    constexpr std::size_t kBufferSize = 1 << 16;
    buffer.reserve(kBufferSize);
    const auto put = [&](std::string_view piece) {
        // The buffer is emptied before a piece that does not fit, so a large piece written
        // directly below still lands in the right order.
        if (buffer.size() + piece.size() > kBufferSize) {
            if (!WriteAll(fd, buffer)) return false;
            buffer.clear();
        }
        if (piece.size() >= kBufferSize) return WriteAll(fd, piece);
        buffer.append(piece);
        return true;
    };
    if (byteOrderMark_ && !put(kByteOrderMark)) fail();
    for (const Line& line : lines_) {
        if (line.deleted) continue;
        if (!put(line.text) || !put(line.end)) fail();
    }
    // The text must be on the disk before the rename; otherwise a crash could leave the new name
    // on incomplete content.
    if (!WriteAll(fd, buffer) || ::fsync(fd) != 0) fail();
    // release comes first so that the destructor does not close again. If close fails the rename
    // is skipped, and the old file remains as it was.
    if (::close(file.release()) != 0 || ::rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        ThrowWriteError(error);
    }
    // The rename itself reaches the disk with the folder.
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    FdCloser dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A failure here is ignored, as the file has already been replaced.
    if (dir.get() >= 0) (void)::fsync(dir.get());
    // Reached only after success; a save that threw leaves the flag set, so the changes can be
    // saved again.
    modified_ = false;
}

}  // namespace toolkit
