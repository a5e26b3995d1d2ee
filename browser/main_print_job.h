// The main window's print job: the lines printed for each mail, and the
// settings of the window's strings printer.
#pragma once

#include <cstdint>
#include <vector>

#include "get_qib.h"
#include "mail_table.h"
#include "string_list.h"
#include "strings_printer.h"

// Appends the lines of table row r: seven fixed lines and the mail's body,
// read with reader (full mode). Throws toolkit::FileOpenError naming the file
// when the mail cannot be opened.
void AddMailPrintLines(const TMailTable& table, int32_t r, TGetQib& reader, toolkit::StringList& job);

// The lines of the file at path: a mail (.qib) as if it were a table's only
// row, any other file as its own lines.
void AddFilePrintLines(const std::string& path, toolkit::StringList& job);

// The window's printer as designed: one column, ＭＳ ゴシック 13 pixels, header
// "%f    %y/%m/%d" on the left, footer "( %p )" centred, margins 20/10/20/15,
// placed at 40, 432 on the window.
void ApplyMainPrinterDesign(TStringsPrinter& printer);

// The page settings used while no settings file exists.
void ApplyDefaultPageSettings(TStringsPrinter& printer);
