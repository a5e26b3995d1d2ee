/*
 * Collects the printer's resolution, page size and margins into one DeviceMetrics, with a
 * substitute for what the printer fails to answer. The resolution is read first because the
 * conversion from millimetres, used for the offsets and the substitute page size, depends on it.
 */
#include "device_metrics.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app_printer.h"
#include "paper_info.h"
#include "rounding.h"

// Without the cast, 96 / 600 would be 0 instead of 0.16.
double DeviceMetrics::ScreenPrinterRatio() const { return static_cast<double>(screenDpi) / RatioPrinterDpi(); }

// An inch has 25.4 mm: 210 mm at 600 dpi are 4960.6 dots, rounded to 4961.
int32_t DeviceMetrics::MmToPrinterPixels(double millimetres) const {
    return toolkit::RoundHalfEven(millimetres * printerDpi / 25.4);
}

namespace {

// The paper's margins around the printable area, split evenly; none when the
// printer cannot be asked.
toolkit::Rect PrintOffsets(toolkit::PrinterDevice& printer, TStringsPrinterInfo& info, const DeviceMetrics& m) {
    try {
        TPoint paper = info.GetPaperSize(printer);
        if (printer.Landscape()) std::swap(paper.x, paper.y);
        const int32_t paperWidth = m.MmToPrinterPixels(paper.x);
        const int32_t paperHeight = m.MmToPrinterPixels(paper.y);
        const int32_t pageWidth = printer.PageWidth();
        const int32_t pageHeight = printer.PageHeight();
        toolkit::Rect r;
        r.left = std::max(0, (paperWidth - pageWidth) / 2);
        r.top = std::max(0, (paperHeight - pageHeight) / 2);
        // The right side takes what halving left over: of 161 spare dots, left gets 80 and right
        // 81.
        r.right = std::max(0, paperWidth - pageWidth - r.left);
        r.bottom = std::max(0, paperHeight - pageHeight - r.top);
        return r;
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

DeviceMetrics ReadDeviceMetrics(toolkit::PrinterDevice& printer, TStringsPrinterInfo& info, int32_t screenDpi) {
    DeviceMetrics m;
    m.screenDpi = screenDpi;
    try {
        m.printerDpi = printer.DpiX();
    } catch (const std::exception&) {
        m.printerDpi = screenDpi;
    }
    m.offsets = PrintOffsets(printer, info, m);
    try {
        m.pageWidth = printer.PageWidth();
        m.pageHeight = printer.PageHeight();
    } catch (const std::exception&) {
        // Sets both sizes again, so a width read before the height failed is not kept. An error
        // from GetPaperSize here passes to the caller.
        const TPoint paper = info.GetPaperSize(printer);
        m.pageWidth = m.MmToPrinterPixels(paper.x);
        m.pageHeight = m.MmToPrinterPixels(paper.y);
    }
    return m;
}
