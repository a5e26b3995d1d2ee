// The platform's printer setup: the printer, its paper and orientation.
#pragma once

class QPrinter;
class QWidget;

namespace toolkit {

// Shows the setup of printer modally; true when the user confirmed it.
bool ShowPrinterSetup(QPrinter& printer, QWidget* parent = nullptr);

}  // namespace toolkit
