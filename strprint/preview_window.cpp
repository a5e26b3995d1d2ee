#include "preview_window.h"

#include "strings_printer.h"

// Placeholder until the window is built.
void TFormStrPreview::ShowStringsPreview(TStringsPrinter&, TMetaFileList&) {}

bool TStringsPrinter::Preview(const toolkit::StringList& lines) {
    TMetaFileList pages;
    if (!CreatePages(lines, pages, "preview")) return false;
    TFormStrPreview::ShowStringsPreview(*this, pages);
    return true;
}
