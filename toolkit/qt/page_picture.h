// A recorded page: a QPicture drawn in printer dots, with the page size it was
// made for, replayable at any scale.
#pragma once

#include <QPicture>
#include <cstdint>

#include "canvas.h"

class QPainter;

namespace toolkit {

class PagePicture {
public:
    QPicture& Picture() { return picture_; }
    const QPicture& Picture() const { return picture_; }

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    void SetSize(int32_t width, int32_t height) {
        width_ = width;
        height_ = height;
    }

    // Draws the page so that its Width x Height dots fill target (in the
    // painter's device units). QPicture records at 96 dpi and rescales to the
    // target device on replay; the painter is scaled back so one recorded dot
    // lands on one target dot before the stretch.
    void StretchDraw(QPainter& painter, const Rect& target) const;

private:
    QPicture picture_;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

}  // namespace toolkit
