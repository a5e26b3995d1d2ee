/*
 * Appends and looks up separately allocated page pictures, whose references survive later appends.
 */
#include "page_list.h"

toolkit::PagePicture& TMetaFileList::AddMetafile() {
    pages_.push_back(std::make_unique<toolkit::PagePicture>());
    return *pages_.back();
}

toolkit::PagePicture& TMetaFileList::GetMetafile(int index) { return *pages_.at(static_cast<std::size_t>(index)); }
