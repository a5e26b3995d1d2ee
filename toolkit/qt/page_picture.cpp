#include "page_picture.h"

#include <QPaintDevice>
#include <QPainter>

namespace toolkit {

void PagePicture::StretchDraw(QPainter& painter, const Rect& target) const {
    if (width_ <= 0 || height_ <= 0) return;
    const QPaintDevice* device = painter.device();
    const double dpiX = device ? device->logicalDpiX() : picture_.logicalDpiX();
    const double dpiY = device ? device->logicalDpiY() : picture_.logicalDpiY();
    painter.save();
    painter.translate(target.left, target.top);
    painter.scale(static_cast<double>(target.Width()) / width_ * picture_.logicalDpiX() / dpiX,
                  static_cast<double>(target.Height()) / height_ * picture_.logicalDpiY() / dpiY);
    painter.drawPicture(0, 0, picture_);
    painter.restore();
}

}  // namespace toolkit
