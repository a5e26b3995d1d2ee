// The print settings dialog: edits a copy of a strings printer and hands the
// settings back only when it ends with OK; previews and prints from there.
#pragma once

#include <QDialog>

#include "string_list.h"

class TStringsPrinter;

class TFormStringsPrint : public QDialog {
public:
    TFormStringsPrint();
    ~TFormStringsPrint() override;

    // Shows the dialog modally on a copy of printer's settings for lines (may
    // be null). True when it ended with OK; only then are the settings copied
    // back. Without a printer the call ends with the silent abort.
    static bool ExecuteStringsPrint(TStringsPrinter* printer, const toolkit::StringList* lines);
};
