// The font names a print can choose from: the screen's, each family once,
// under its Japanese name where it has one. Names are Shift_JIS. (A printer's
// own list is PrinterDevice::FontNames.)
#pragma once

#include <string>
#include <vector>

namespace toolkit {

// The fonts of the screen.
std::vector<std::string> ScreenFontNames();

}  // namespace toolkit
