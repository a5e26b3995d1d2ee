// Lays lines out into page pictures on a computed geometry.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "page_geometry.h"
#include "page_list.h"
#include "print_progress.h"
#include "print_settings.h"
#include "string_list.h"

// The numbers the layout has reached: the page being recorded (what %p
// prints) and the last line numbered.
struct PageNumbers {
    int32_t page = 0;
    int32_t line = 0;
};

struct PageLayoutHooks {
    // Once per source line, done of the last index; false cancels.
    PrintProgress progress;
    // A header or footer text as printed on the page numbered pageNumber.
    std::function<std::string(const std::string& text, int32_t pageNumber)> headerText;
};

// Appends one picture per page to pages; false when cancelled (the page begun
// stays, for the caller to drop).
bool LayOutPages(const PrintSettings& settings, const TPageGeometry& geometry, const toolkit::StringList& lines,
                 TMetaFileList& pages, PageNumbers& numbers, const PageLayoutHooks& hooks);
