#include "wrap_line.h"

#include <algorithm>

#include "errors.h"
#include "sjis_unicode.h"

namespace {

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
    // Whether byte p is not the last of its character: a lead byte, or one
    // inside a carried pair.
    bool Inside(std::size_t p) const {
        const char c = At(p);
        return c == kLead || c == kInsidePair;
    }
    // Bytes of the first character.
    std::size_t FirstCharLength() const { return Forward(0); }
    // One whole character forward or back from d.
    std::size_t Forward(std::size_t d) const {
        ++d;
        while (Inside(d)) ++d;
        return d;
    }
    std::size_t Back(std::size_t d) const {
        --d;
        while (d >= 1 && Inside(d)) --d;
        return d;
    }

private:
    const std::string& all_;
    std::size_t from_;
};

// Where a walk d, step(d), step(step(d)), ... would stop: `stop` is the first
// position at which goOn is false and `last` the one before it (d itself when
// goOn(d) is false). goOn must hold up to some point and never after it, as it
// does for a width compared with a bound, since a prefix is never narrower
// than a shorter one. Far steps are tried first and the gap is then halved, so
// a long walk costs a few measurements instead of one per character.
struct Walk {
    std::size_t last;
    std::size_t stop;
};

template <class Step, class GoOn>
Walk WalkUntil(std::size_t d, Step step, GoOn goOn) {
    if (!goOn(d)) return {d, d};
    auto steps = [&](std::size_t from, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) from = step(from);
        return from;
    };
    // goOn(lo) holds and hi, `span` steps past lo, is where it failed.
    std::size_t lo = d, span = 1, hi;
    while (true) {
        hi = steps(lo, span);
        if (!goOn(hi)) break;
        lo = hi;
        span *= 2;
    }
    while (span > 1) {
        const std::size_t half = span / 2;
        const std::size_t mid = steps(lo, half);
        if (goOn(mid)) {
            lo = mid;
            span -= half;
        } else {
            hi = mid;
            span = half;
        }
    }
    return {lo, hi};
}

// Whether all of rest is at most avail wide. Whole-character prefixes that
// double in length are measured first: once one is too wide, so is the rest,
// and a row costs about its own length instead of the length of what remains.
bool RestFits(toolkit::Canvas& canvas, std::string_view rest, const Classes& cls, std::size_t guess,
              int32_t avail) {
    const std::size_t n = rest.size();
    for (std::size_t k = std::max<std::size_t>(2 * guess, 16); k < n; k *= 2) {
        while (cls.Inside(k)) ++k;
        if (k >= n) break;
        if (canvas.TextWidth(rest.substr(0, k)) > avail) return false;
    }
    return canvas.TextWidth(rest) <= avail;
}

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
        const Classes cls(allClasses, start);
        if (RestFits(canvas, rest, cls, guess, avail)) {
            rows.Add(std::string(rest));
            return;
        }
        const std::size_t n = rest.size();
        // The grow step ends where the shrink step begins: measure it once.
        std::size_t lastMeasured = n + 2;
        int32_t lastWidth = 0;
        auto width = [&](std::size_t d) {
            d = std::min(d, n);
            if (d != lastMeasured) {
                lastWidth = canvas.TextWidth(rest.substr(0, d));
                lastMeasured = d;
            }
            return lastWidth;
        };
        auto forward = [&](std::size_t d) { return cls.Forward(d); };

        std::size_t d = std::min(guess, n);
        while (d >= 1 && cls.Inside(d)) --d;
        // Grow while it fits with room to spare.
        d = WalkUntil(d, forward, [&](std::size_t p) { return p < n && width(p) < avail; }).stop;
        // Shrink while too wide, but never below one whole character.
        const std::size_t first = cls.FirstCharLength();
        auto back = [&](std::size_t p) { return p > first ? cls.Back(p) : p; };
        d = WalkUntil(d, back, [&](std::size_t p) { return p > first && width(p) > avail; }).stop;
        if (d < first) d = first;
        if (wordBreak && d < n && cls.At(d) != kBlank && cls.At(d) != kCharEnd) {
            std::size_t p = d;
            while (true) {
                --p;
                while (p >= 1 && cls.Inside(p)) --p;
                if (p < 2) break;
                if (cls.At(p) == kBlank || cls.At(p) == kCharEnd) {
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
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = toolkit::SjisCharLength(text, i);
        if (length == 4) {
            classes += {kLead, kInsidePair, kInsidePair, kCharEnd};  // a carried pair: one character
        } else if (length == 2 || toolkit::IsSjisLeadByte(static_cast<unsigned char>(text[i]))) {
            classes += {kLead, kCharEnd};  // a lone lead byte at the end too
        } else {
            classes += static_cast<unsigned char>(text[i]) > 0x20 ? kPrintable : kBlank;
        }
        i += length;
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
    if (avail <= 0) throw toolkit::NoRoomForTextError(avail);
    if (w >= 0) {
        WrapMeasured(canvas, text, w, avail, wordBreak, rows);
        return;
    }
    // The measure overflowed: work through the text in parts whose width can
    // be measured, rewrapping each part's last row with what follows it. A
    // measure that overflowed stays negative for every longer text, so the
    // longest measurable part is found like a row's end.
    const std::string classes = CharClasses(text);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::string_view rest = text.substr(start);
        const Classes cls(classes, start);
        const std::size_t n = rest.size();
        // Ends of whole characters; a lone lead byte at the end counts as a
        // whole character.
        auto nextEnd = [&](std::size_t p) {
            ++p;
            while (p < n && cls.Inside(p)) ++p;
            return p;
        };
        auto measurable = [&](std::size_t p) { return p <= n && canvas.TextWidth(rest.substr(0, p)) >= 0; };
        const std::size_t end = WalkUntil(nextEnd(0), nextEnd, measurable).last;
        const int32_t partWidth = canvas.TextWidth(rest.substr(0, end));
        const std::string_view part = rest.substr(0, end);
        const int countBefore = rows.Count();
        WrapMeasured(canvas, part, std::max(partWidth, 0), avail, wordBreak, rows);
        if (end >= n) return;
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
