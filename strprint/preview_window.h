// The print preview window: one page at a time on its sheet, at actual size
// or fitted to the window's width or height.
#pragma once

#include <QWidget>

class TMetaFileList;
class TStringsPrinter;

class TFormStrPreview : public QWidget {
public:
    // Shows the pages modally, the first at actual size; returns when closed.
    static void ShowStringsPreview(TStringsPrinter& printer, TMetaFileList& pages);
};
