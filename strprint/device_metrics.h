// What page layout needs to know of the printer and the screen, read once per
// job, so the layout itself asks no device.
#pragma once

#include <cstdint>

#include "canvas.h"

namespace toolkit {
class PrinterDevice;
}
class TStringsPrinterInfo;

struct DeviceMetrics {
    // The printer's horizontal dots per inch; the screen's when there is no
    // printer to ask.
    int32_t printerDpi = 96;
    int32_t screenDpi = 96;
    // The printable area in dots; without a printer, the paper's size.
    int32_t pageWidth = 0;
    int32_t pageHeight = 0;
    toolkit::Rect offsets;  // unprintable strip on each side, dots

    // Screen pixels per printer dot: 1 when the printer gives no resolution.
    double ScreenPrinterRatio() const;
    // The printer's resolution as the screen ratio and the page font take it.
    int32_t RatioPrinterDpi() const { return printerDpi > 0 ? printerDpi : screenDpi; }
    int32_t MmToPrinterPixels(double millimetres) const;
};

// The metrics of printer with its paper as info knows it, for a screen of
// screenDpi. A printer that cannot be asked lays out on the screen instead.
DeviceMetrics ReadDeviceMetrics(toolkit::PrinterDevice& printer, TStringsPrinterInfo& info, int32_t screenDpi);
