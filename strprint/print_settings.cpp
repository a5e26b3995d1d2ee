/*
 * Keeps the numeric settings within their ranges and works out from them which pages are sent and
 * what number each one carries. The setters share one clamping helper. SendsPage tests the page
 * range by position first, then asks PageNumberOf for the printed number and tests odd or even on
 * that.
 */
#include "print_settings.h"

#include <algorithm>

namespace {

// The clamped properties keep their value when written with what they hold.
void SetClamped(int32_t& field, int32_t value, int32_t low, int32_t high) {
    // This lets a start value outside the range survive: lastLine_ begins at 0, and writing 0
    // keeps it, though the clamp would make it 1.
    if (value == field) return;
    field = std::clamp(value, low, high);
}

}  // namespace

void PrintSettings::SetColumnCount(int32_t value) { SetClamped(columnCount_, value, 1, 3); }
void PrintSettings::SetColumnSpace(int32_t value) { SetClamped(columnSpace_, value, 0, 100); }
void PrintSettings::SetFirstLineNumber(int32_t value) { SetClamped(firstLineNumber_, value, 1, 999999); }
void PrintSettings::SetFirstPageNumber(int32_t value) { SetClamped(firstPageNumber_, value, 1, 999999); }
void PrintSettings::SetLastLine(int32_t value) { SetClamped(lastLine_, value, 1, 999999); }
void PrintSettings::SetLastPage(int32_t value) { SetClamped(lastPage_, value, 1, 999999); }
void PrintSettings::SetMarginBottom(int32_t value) { SetClamped(marginBottom_, value, 0, 100); }
void PrintSettings::SetMarginLeft(int32_t value) { SetClamped(marginLeft_, value, 0, 100); }
void PrintSettings::SetMarginLine(int32_t value) { SetClamped(marginLine_, value, 0, 100); }
void PrintSettings::SetMarginRight(int32_t value) { SetClamped(marginRight_, value, 0, 100); }
void PrintSettings::SetMarginTop(int32_t value) { SetClamped(marginTop_, value, 0, 100); }
void PrintSettings::SetStartLine(int32_t value) { SetClamped(startLine_, value, 1, 999999); }
void PrintSettings::SetStartPage(int32_t value) { SetClamped(startPage_, value, 1, 999999); }

void PrintSettings::SetFont(const toolkit::Font* font) {
    if (font) font_.Assign(*font);
}

int32_t PrintSettings::LaidOutFontSize() const {
    // Widened to 64 bits so that negating the lowest 32-bit value cannot overflow. A size of -12
    // gives 12, 0 gives 1 and 500 gives 200.
    const int64_t size = font_.Size();
    return static_cast<int32_t>(std::clamp<int64_t>(size < 0 ? -size : size, kMinFontSize, kMaxFontSize));
}

int32_t PrintSettings::PageNumberOf(int index) const {
    if (rangeOption_ == roWhole) return index + firstPageNumber_;
    // The first page of the range gets firstPageNumber_: with startPage_ 3 and firstPageNumber_
    // 10, index 2 gives 2 + 10 - 3 + 1 = 10.
    return index + firstPageNumber_ - startPage_ + 1;
}

bool PrintSettings::SendsPage(int index) const {
    if (rangeOption_ == roLimited && (index + 1 < startPage_ || index + 1 > lastPage_)) return false;
    const int32_t number = PageNumberOf(index);
    if (number < 1) return false;
    if (pageOption_ == poOdd && number % 2 == 0) return false;
    if (pageOption_ == poEven && number % 2 != 0) return false;
    return true;
}
