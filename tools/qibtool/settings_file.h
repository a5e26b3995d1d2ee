// A print settings file named on the command line (the viewer's print.ini).
#pragma once

#include <string>

#include "strings_printer.h"

// Applies the settings stored in the file's StringsPrinter1 section to
// printer, as the viewer applies them over its own. Throws toolkit::Error
// "cannot read FILE: REASON" when the file cannot be read, "FILE holds no print
// settings" when it stores none, and "FILE: REASON" when the stored settings
// are damaged (those read before the damage stay applied).
void LoadSettingsFile(TStringsPrinter& printer, const std::string& path);
