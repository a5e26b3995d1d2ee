/*
 * Fills the list from text cut at its first NUL, whether passed in or read from a file.
 */
#include "string_list.h"

#include <stdexcept>

#include "text_file.h"
#include "text_lines.h"

namespace toolkit {

void StringList::Delete(int index) {
    if (index < 0 || index >= Count()) throw std::out_of_range("StringList::Delete");
    lines_.erase(lines_.begin() + index);
}

void StringList::LoadFromFile(const std::string& path) { SetText(ReadWholeFile(path)); }

void StringList::SetText(std::string_view text) {
    // text must not view this list's own lines: they are destroyed here, before it is split.
    Clear();
    ForEachLine(TextBeforeNul(text), [this](std::string_view line) { lines_.emplace_back(line); });
}

}  // namespace toolkit
