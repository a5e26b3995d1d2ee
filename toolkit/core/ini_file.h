// A private-profile INI file: "[section]" lines and "key=value" lines below
// them. Section and key names match with ASCII letter case ignored. The file is
// read once; changes are kept in memory and UpdateFile replaces the file in one
// step, leaving every line that was not changed byte for byte as it was (other
// sections and keys, comments, blank lines, line ends, a UTF-8 byte order mark
// that editors put before the first line).
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

class IniFile {
public:
    // Far above any settings file; a larger file is never read whole.
    static constexpr unsigned long long kMostBytes = 64ull << 20;

    // Reads the file. A missing file (or folder) reads as an empty one; so does
    // a file that cannot be read or is larger than kMostBytes, which UpdateFile
    // then refuses to replace.
    explicit IniFile(std::string path);
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const std::string& Path() const { return path_; }
    // Throws FileTooLargeError when the file was too large to be read.
    void ThrowIfTooLarge() const;

    // The value of the first such key, spaces and tabs around it removed and a
    // pair of enclosing quotes taken off. The view lives as long as the file object.
    std::optional<std::string_view> ReadValue(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    // The value as a decimal integer; defaultValue when the key is absent or its
    // value is not a whole decimal number that fits an int.
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
    // Every key of the section in file order, with its value as ReadValue gives it.
    void ForEachKey(std::string_view section,
                    const std::function<void(std::string_view key, std::string_view value)>& fn) const;

    // Sets the first such key, or adds it after the last key of the section, or
    // adds the section at the end of the file. Key names hold no '=' and no line
    // break, values no line break; a value that would lose its outer spaces or
    // quotes on reading is written in quotes.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    // Removes every such key of the section.
    void DeleteKey(std::string_view section, std::string_view key);
    // Removes every key of the section whose name the predicate accepts.
    void DeleteKeysIf(std::string_view section, const std::function<bool(std::string_view key)>& accept);
    // Whether the file holds that section and, outside it, nothing but blank lines.
    bool HoldsOnlySection(std::string_view section) const;

    bool Modified() const { return modified_; }
    // Writes the changes, if any: the new text goes into a temporary file beside
    // the old one, reaches the disk, and is then renamed over it with the old
    // file's mode, so the file is never left half written. A file whose owner
    // may not write it is left alone. Temporary files that a killed save left
    // beside it are removed. Throws WriteError "<path> に書き込めません (reason)".
    void UpdateFile();

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        std::string_view text;  // without the line end
        std::string_view end;   // "\r\n", "\n", "\r" or empty for an unfinished last line
        Kind kind = Kind::Other;
        std::string_view name;   // section or key name, trimmed
        std::string_view value;  // a key's value as read
        std::size_t valueStart = 0;  // where a key's value part begins in text
        bool deleted = false;
    };

    void Parse();
    static Line ParseLine(std::string_view text, std::string_view end);
    // Index of the first key line of the section with that name, or of the
    // section's first header line when key is empty; npos when absent.
    std::size_t FindKey(std::string_view section, std::string_view key) const;
    std::size_t FindSection(std::string_view section) const;
    std::string_view Keep(std::string text);
    [[noreturn]] void ThrowWriteError(int error) const;

    std::string path_;
    std::string text_;
    bool unreadable_ = false;
    int readError_ = 0;  // why an unreadable file could not be read
    std::optional<unsigned long long> tooLargeSize_;
    bool byteOrderMark_ = false;
    bool modified_ = false;
    std::string_view newLineEnd_ = "\r\n";
    std::vector<Line> lines_;
    std::deque<std::string> owned_;  // text of changed and added lines; a deque keeps views valid
};

}  // namespace toolkit
