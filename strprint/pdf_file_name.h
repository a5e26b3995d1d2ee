// The PDF file a print goes to when the application's printer writes PDF
// files: asked for every print, offered under the document's name.
#pragma once

#include <QString>
#include <string>

class QWidget;
class TStringsPrinter;

// A file name for a PDF of the document named documentName (Shift_JIS): no
// path separators, control characters or leading dots, at most 150 bytes
// before ".pdf"; "印刷.pdf" when nothing is left.
QString PdfFileNameFor(const std::string& documentName);

// Asks for the file of printer's next PDF, in the folder the last one went to
// (else the home folder), and remembers the chosen folder in the printer.
// Empty when the user cancelled.
QString AskPdfFile(QWidget* parent, TStringsPrinter& printer);
