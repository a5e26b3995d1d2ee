// The font names a print can choose from: the selected printer's and the
// screen's, each family once, under its Japanese name where it has one.
// Names are Shift_JIS.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace toolkit {

// The fonts of the application's selected printer, in its order. Throws
// PrinterError when there is no printer to ask.
std::vector<std::string> PrinterFontNames();
// The fonts of the screen.
std::vector<std::string> ScreenFontNames();

// Replaces the printer's font list while it lives (tests).
class ScopedPrinterFontsOverride {
public:
    explicit ScopedPrinterFontsOverride(std::function<std::vector<std::string>()> fonts);
    ~ScopedPrinterFontsOverride();
    ScopedPrinterFontsOverride(const ScopedPrinterFontsOverride&) = delete;
    ScopedPrinterFontsOverride& operator=(const ScopedPrinterFontsOverride&) = delete;

private:
    std::function<std::vector<std::string>()> previous_;
};

}  // namespace toolkit
