/*
 * Computes the rectangles and distances that the pages of a job share. The steps build on each
 * other: margins give the page rectangle, the scaled font is measured for line height and
 * character width, the header and footer bands leave the body between them, and CalcColumnRects
 * places the first column in it.
 */
#include "page_geometry.h"

#include <algorithm>
#include <string>

#include "errors.h"
#include "page_picture.h"
#include "rounding.h"

namespace {

int DecimalDigits(int n) { return static_cast<int>(std::to_string(n).size()); }

void CalcColumnRects(const PrintSettings& s, const DeviceMetrics& m, TPageGeometry& g, int lineCount) {
    const int32_t numberWidth = s.LineNumber() ? (DecimalDigits(lineCount) + 2) * g.aveCharWidth : 0;
    g.numberCell = {g.pageRect.left, g.body.top, g.pageRect.left + numberWidth, g.body.bottom};
    // The first number cell is already off the width; each further column costs a gap and a number
    // cell. With 4000 dots, number cells of 250, a gap of 100 and 2 columns, the text gets (4000 -
    // 250 - 350) / 2 = 1700. ColumnCount must not be 0.
    const int32_t textWidth = (g.pageRect.right - g.numberCell.right -
                               (m.MmToPrinterPixels(s.ColumnSpace()) + numberWidth) * (s.ColumnCount() - 1)) /
                              s.ColumnCount();
    g.textCell = {g.numberCell.right, g.body.top, g.numberCell.right + textWidth, g.body.bottom};
}

}  // namespace

TPageGeometry ComputePageGeometry(const PrintSettings& s, const DeviceMetrics& m, int lineCount) {
    TPageGeometry g;
    g.offsets = m.offsets;
    g.pageWidth = m.pageWidth;
    g.pageHeight = m.pageHeight;
    // Margins count from the paper's edge but coordinates from the printable area, so the offset
    // comes off: 236 dots with an offset of 100 start at 136. A margin inside the unprintable
    // strip gives 0.
    g.pageRect.left = std::max(0, m.MmToPrinterPixels(s.MarginLeft()) - g.offsets.left);
    g.pageRect.top = std::max(0, m.MmToPrinterPixels(s.MarginTop()) - g.offsets.top);
    g.pageRect.right = std::min(g.pageWidth, g.pageWidth - m.MmToPrinterPixels(s.MarginRight()) + g.offsets.right);
    g.pageRect.bottom =
        std::min(g.pageHeight, g.pageHeight - m.MmToPrinterPixels(s.MarginBottom()) + g.offsets.bottom);

    // The font at printer scale: Size ÷ ScreenPrinterRatio points on the screen
    // the ratio was taken from. The screen's dpi cancels out, and the point size
    // is not rounded on the way, so the text has its size whatever the screen.
    g.pageFont = s.Font();
    g.pageFont.PixelsPerInch = m.screenDpi;
    // For example, 10 points at 600 dpi are 83.3 dots, so Height becomes -83.
    g.pageFont.Height = -toolkit::RoundHalfEven(s.LaidOutFontSize() * static_cast<double>(m.RatioPrinterDpi()) / 72.0);
    {
        // Measured with the same font that OpenPage draws with. The canvas is destroyed before
        // scratch, the picture it paints on.
        toolkit::PagePicture scratch;
        scratch.SetSize(g.pageWidth, g.pageHeight);
        toolkit::PainterCanvas canvas(&scratch, toolkit::ToQFont(g.pageFont, -g.pageFont.Height));
        const toolkit::TextMetrics tm = canvas.Metrics();
        g.lineHeight = tm.height + tm.externalLeading;
        g.aveCharWidth = tm.aveCharWidth;
    }

    const int32_t band = 3 * g.lineHeight / 2;
    // Without a text the band keeps zero height and the body gains the room.
    g.headerBand = {g.pageRect.left, g.pageRect.top, g.pageRect.right, g.pageRect.top};
    if (s.HeaderAlign() != haNone && !s.Header().empty()) g.headerBand.bottom = g.pageRect.top + band;
    g.footerBand = {g.pageRect.left, g.pageRect.bottom, g.pageRect.right, g.pageRect.bottom};
    if (s.FooterAlign() != haNone && !s.Footer().empty()) g.footerBand.top = g.pageRect.bottom - band;
    g.body = {g.pageRect.left, g.headerBand.bottom, g.pageRect.right, g.footerBand.top};

    CalcColumnRects(s, m, g, lineCount);
    g.columnStride = m.MmToPrinterPixels(s.ColumnSpace()) + g.numberCell.Width() + g.textCell.Width();
    g.lineGap = m.MmToPrinterPixels(s.MarginLine());
    g.rowPitch = g.lineHeight + g.lineGap;

    // Must stay equal to the width of wrapRect in Layout::Run, which also takes one character off
    // for italics.
    const int32_t wrapWidth = g.textCell.Width() - (g.pageFont.Italic() ? g.aveCharWidth : 0);
    if (wrapWidth <= 0) throw toolkit::NoRoomForTextError(wrapWidth);
    return g;
}
