// An ordered list of Shift_JIS text lines, loadable from a text file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

class StringList {
public:
    virtual ~StringList() = default;

    int Count() const { return static_cast<int>(lines_.size()); }
    const std::string& Get(int index) const { return lines_.at(static_cast<std::size_t>(index)); }
    void Put(int index, std::string line) { lines_.at(static_cast<std::size_t>(index)) = std::move(line); }
    void Add(std::string line) { lines_.push_back(std::move(line)); }
    void Delete(int index);
    const std::vector<std::string>& Lines() const { return lines_; }

    virtual void Clear() { lines_.clear(); }
    // Reads the whole file first, so a file that cannot be opened (FileOpenError)
    // leaves the list as it was.
    virtual void LoadFromFile(const std::string& path);
    // Replaces the lines (through Clear) with the lines of text, split as a file is.
    void SetText(std::string_view text);

protected:
    std::vector<std::string> lines_;
};

}  // namespace toolkit
