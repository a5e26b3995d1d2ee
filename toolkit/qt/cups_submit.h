// Hands a finished print file to a CUPS queue with the options Qt's own CUPS
// engine gives a job, so that a job can be built first and dropped unsent.
#pragma once

class QPrinter;
class QString;

namespace toolkit {

// Submits file to printer's queue with its paper, orientation, sides, copies
// and the options of the print dialog. Throws PrinterError with the
// scheduler's reason when the job is refused.
void SubmitToCupsQueue(QPrinter& printer, const QString& file, const QString& title);

}  // namespace toolkit
