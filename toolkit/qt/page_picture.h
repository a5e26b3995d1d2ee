// A recorded page: the text drawing commands of one page in printer dots, kept
// as a vector picture and replayed at any scale (printer, preview). Each
// command is laid out only when it is replayed, so a page costs one layout
// per row on the printer and nothing is drawn twice.
#pragma once

#include <QFont>
#include <QString>
#include <cstdint>
#include <vector>

#include "canvas.h"

class QPainter;

namespace toolkit {

class PagePicture {
public:
    struct Text {
        Rect rect;       // dots from the printable area's top left corner
        unsigned flags;  // DrawTextFlag set
        int font;        // index into Fonts()
        QString text;
    };

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    void SetSize(int32_t width, int32_t height) {
        width_ = width;
        height_ = height;
    }

    void DrawText(const QFont& font, const Rect& rect, unsigned flags, QString text);
    const std::vector<Text>& Texts() const { return texts_; }
    const std::vector<QFont>& Fonts() const { return fonts_; }

    // Draws the commands 1:1 in the painter's current coordinates.
    void Play(QPainter& painter) const;
    // Draws the page so that its Width x Height dots fill target.
    void StretchDraw(QPainter& painter, const Rect& target) const;

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<QFont> fonts_;
    std::vector<Text> texts_;
};

}  // namespace toolkit
