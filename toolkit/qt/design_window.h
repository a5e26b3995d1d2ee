// How the program's windows look as designed: fonts named by face and pixel
// height, and fixed-size dialog frames.
#pragma once

#include <QFont>

class QWidget;

namespace toolkit {

// The face (UTF-8) at a character height in pixels.
QFont DesignFont(const char* utf8Face, int pixelHeight);

// A dialog frame of a fixed client size with a close box and no other buttons.
void SetFixedDialogFrame(QWidget& dialog, int width, int height);

}  // namespace toolkit
