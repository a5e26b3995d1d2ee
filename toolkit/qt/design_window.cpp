/*
 * Builds fonts through the toolkit's own Font, whose name is Shift_JIS, and fixes the frame and
 * size of dialogs.
 */
#include "design_window.h"

#include <QWidget>

#include "canvas.h"
#include "sjis_unicode.h"
#include "toolkit_font.h"

namespace toolkit {

QFont DesignFont(const char* utf8Face, int pixelHeight) {
    Font font;
    font.Name = SjisFromUtf8(utf8Face);
    font.Height = -pixelHeight;
    return ToQFont(font, pixelHeight);
}

void SetFixedDialogFrame(QWidget& dialog, int width, int height) {
    // This replaces all the flags and hides a window already shown, so call it before showing the
    // dialog.
    dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    dialog.setFixedSize(width, height);
}

}  // namespace toolkit
