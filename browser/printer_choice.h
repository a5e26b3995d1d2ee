// The application's printer as the viewer remembers it between starts.
#pragma once

#include <optional>

#include "viewer_settings.h"

namespace toolkit {
class PrinterDevice;
}

// The printer selected now: a queue or PDF files; none when there is neither.
std::optional<PrinterChoice> CurrentPrinterChoice(toolkit::PrinterDevice& printer);
// Selects the remembered printer; a queue that is gone gives way to the
// default queue, else the first, else PDF files.
void ApplyPrinterChoice(toolkit::PrinterDevice& printer, const PrinterChoice& choice);
