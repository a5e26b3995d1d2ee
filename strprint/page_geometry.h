// Where things go on every page of a job, from the settings and the device's
// metrics alone.
#pragma once

#include <cstdint>

#include "canvas.h"
#include "device_metrics.h"
#include "print_settings.h"
#include "toolkit_font.h"

// In printer dots from the top left corner of the printable area. Cells are
// those of the first column.
struct TPageGeometry {
    toolkit::Rect offsets;  // unprintable strip on each side
    int32_t pageWidth = 0;
    int32_t pageHeight = 0;
    toolkit::Rect pageRect;  // inside the margins
    toolkit::Font pageFont;  // Font at printer scale
    int32_t lineHeight = 0;
    int32_t aveCharWidth = 0;
    toolkit::Rect headerBand;
    toolkit::Rect footerBand;
    toolkit::Rect body;
    toolkit::Rect numberCell;
    toolkit::Rect textCell;
    int32_t columnStride = 0;
    int32_t lineGap = 0;
    int32_t rowPitch = 0;
};

// The layout of a job of lineCount source lines. Throws toolkit::Error when
// the margins, columns or line numbers leave no room for text.
TPageGeometry ComputePageGeometry(const PrintSettings& settings, const DeviceMetrics& metrics, int lineCount);
