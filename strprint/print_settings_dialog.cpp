#include "print_settings_dialog.h"

#include "errors.h"
#include "strings_printer.h"

// Placeholder until the dialog is built.
TFormStringsPrint::TFormStringsPrint() = default;
TFormStringsPrint::~TFormStringsPrint() = default;

bool TFormStringsPrint::ExecuteStringsPrint(TStringsPrinter* printer, const toolkit::StringList* lines) {
    if (!printer) throw toolkit::Abort();
    (void)lines;
    return false;
}
