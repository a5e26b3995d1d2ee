#include "wrap_line.h"

#include <algorithm>
#include <vector>

#include "errors.h"

namespace {

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Class digits of a text seen from byte `from` (1-based positions relative to
// it). A row always ends on a character boundary, so the classes of what
// remains are the tail of the whole text's classes.
class Classes {
public:
    Classes(const std::string& all, std::size_t from) : all_(all), from_(from) {}
    // Class at 1-based position p of the remaining text; '\0' past the end.
    char At(std::size_t p) const {
        const std::size_t i = from_ + p - 1;
        return i < all_.size() ? all_[i] : '\0';
    }
    // Bytes of the first character.
    std::size_t FirstCharLength() const { return At(1) == '4' ? 2 : 1; }

private:
    const std::string& all_;
    std::size_t from_;
};

// Steps 1 to 5 of the wrapping for a text whose width w is not negative.
void WrapMeasured(toolkit::Canvas& canvas, std::string_view text, int32_t w, int32_t avail, bool wordBreak,
                  toolkit::StringList& rows) {
    if (text.empty() || w <= avail) {
        rows.Add(std::string(text));
        return;
    }
    const int64_t pieces = (static_cast<int64_t>(w) + avail - 1) / avail;
    const std::size_t guess = static_cast<std::size_t>(static_cast<int64_t>(text.size()) / pieces);
    const std::string allClasses = CharClasses(text);

    std::size_t start = 0;  // the remaining text is text.substr(start)
    while (start < text.size()) {
        const std::string_view rest = text.substr(start);
        if (canvas.TextWidth(rest) <= avail) {
            rows.Add(std::string(rest));
            return;
        }
        const Classes cls(allClasses, start);
        const std::size_t n = rest.size();
        auto width = [&](std::size_t d) { return canvas.TextWidth(rest.substr(0, std::min(d, n))); };

        std::size_t d = std::min(guess, n);
        if (d >= 1 && cls.At(d) == '4') --d;
        // Grow while it fits with room to spare.
        while (d < n && width(d) < avail) {
            ++d;
            if (cls.At(d) == '4') ++d;
        }
        // Shrink while too wide, but never below one whole character.
        const std::size_t first = cls.FirstCharLength();
        while (d > first && width(d) > avail) {
            --d;
            if (cls.At(d) == '4') --d;
        }
        if (d < first) d = first;
        if (wordBreak && d < n && cls.At(d) != '2' && cls.At(d) != '5') {
            std::size_t p = d;
            while (true) {
                --p;
                if (p >= 1 && cls.At(p) == '4') --p;
                if (p < 2) break;
                if (cls.At(p) == '2' || cls.At(p) == '5') {
                    d = p;
                    break;
                }
            }
        }
        const std::size_t take = std::min(d, n);
        rows.Add(std::string(rest.substr(0, take)));
        start += take;
    }
}

}  // namespace

std::string CharClasses(std::string_view text) {
    std::string classes;
    classes.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (IsLeadByte(c)) {
            classes += "45";
            ++i;
        } else {
            classes += c > 0x20 ? '1' : '2';
        }
    }
    return classes;
}

void WrapLine(toolkit::Canvas& canvas, std::string_view text, const toolkit::Rect& rect, bool wordBreak,
              toolkit::StringList& rows) {
    const int32_t avail = rect.Width();
    if (text.empty()) {
        rows.Add(std::string());
        return;
    }
    const int32_t w = canvas.TextWidth(text);
    if (w >= 0 && w <= avail) {
        rows.Add(std::string(text));
        return;
    }
    if (avail <= 0) throw toolkit::Error("No room for text: the available width is not positive");
    if (w >= 0) {
        WrapMeasured(canvas, text, w, avail, wordBreak, rows);
        return;
    }
    // The measure overflowed: work through the text in parts whose width can
    // be measured, rewrapping each part's last row with what follows it.
    const std::string classes = CharClasses(text);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::string_view rest = text.substr(start);
        const Classes cls(classes, start);
        // Ends of whole characters, longest first; a lone lead byte at the end
        // counts as a whole character.
        std::vector<std::size_t> ends;
        for (std::size_t p = 1; p <= rest.size(); ++p)
            if (cls.At(p) != '4' || p == rest.size()) ends.push_back(p);
        std::size_t end = ends.front();
        int32_t partWidth = -1;
        for (auto it = ends.rbegin(); it != ends.rend(); ++it) {
            end = *it;
            partWidth = canvas.TextWidth(rest.substr(0, end));
            if (partWidth >= 0) break;
        }
        const std::string_view part = rest.substr(0, end);
        const int countBefore = rows.Count();
        WrapMeasured(canvas, part, std::max(partWidth, 0), avail, wordBreak, rows);
        if (end >= rest.size()) return;
        if (rows.Count() - countBefore <= 1) {
            // A part of one row would start the next part where it started
            // itself; keep the row and go on after it.
            start += end;
            continue;
        }
        const std::size_t lastRowLength = rows.Get(rows.Count() - 1).size();
        rows.Delete(rows.Count() - 1);
        start += end - lastRowLength;
    }
}
