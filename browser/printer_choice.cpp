/*
 * Turns the device's selected printer into a value to store and back again; a queue is kept by
 * name, in UTF-8, while the device deals in Shift_JIS.
 */
#include "printer_choice.h"

#include "app_printer.h"
#include "qt_text.h"

std::optional<PrinterChoice> CurrentPrinterChoice(toolkit::PrinterDevice& printer) {
    if (printer.PrintsToPdfFile()) return PrinterChoice{true, {}};
    const int index = printer.PrinterIndex();
    const std::vector<std::string> names = printer.Printers();
    // An index outside the list means no queue is selected.
    if (index < 0 || index >= static_cast<int>(names.size())) return std::nullopt;
    return PrinterChoice{false, toolkit::SjisToQString(names[static_cast<std::size_t>(index)]).toStdString()};
}

void ApplyPrinterChoice(toolkit::PrinterDevice& printer, const PrinterChoice& choice) {
    if (choice.pdf)
        printer.UsePdfFile();
    else
        toolkit::SelectPrinterOrFallback(printer, toolkit::QStringToSjis(QString::fromStdString(choice.queue)));
}
