// The pictures of one job's pages, index 0 the first page. Owns them.
#pragma once

#include <memory>
#include <vector>

#include "page_picture.h"

class TMetaFileList {
public:
    virtual ~TMetaFileList() = default;
    int Count() const { return static_cast<int>(pages_.size()); }
    void Clear() { pages_.clear(); }
    toolkit::PagePicture& AddMetafile();
    virtual toolkit::PagePicture& GetMetafile(int index);

private:
    std::vector<std::unique_ptr<toolkit::PagePicture>> pages_;
};
