/*
 * Turns a document name into a PDF file name and asks for the target file, starting in the folder
 * kept in printer.PdfFolder.
 */
#include "pdf_file_name.h"

#include <QDir>
#include <QFileInfo>

#include "qt_text.h"
#include "save_file_dialog.h"
#include "strings_printer.h"

namespace {
constexpr qsizetype kMostNameBytes = 150;
}

QString PdfFileNameFor(const std::string& documentName) {
    QString name = toolkit::SjisToQString(documentName);
    for (QChar& c : name) {
        if (c == u'/' || c == u'\\')
            c = u'_';
        else if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    // Spaces left by control characters collapse here, before leading dots go. Length then counts
    // UTF-8 bytes, so 50 kana of three bytes just fit, and a surrogate pair is removed whole.
    name = name.simplified();
    while (name.startsWith(u'.') || name.startsWith(u' ')) name.remove(0, 1);
    while (name.toUtf8().size() > kMostNameBytes) name.chop(name.back().isLowSurrogate() ? 2 : 1);
    // Cutting to length can leave a space at the end.
    name = name.trimmed();
    if (name.isEmpty()) name = QString::fromUtf8("印刷");
    // "a" becomes "a.pdf", while "a.PDF" stays as it is.
    if (!name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) name += QLatin1String(".pdf");
    return name;
}

QString AskPdfFile(QWidget* parent, TStringsPrinter& printer) {
    QString folder = toolkit::QtFromPath(printer.PdfFolder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    toolkit::SaveFileRequest request;
    request.caption = QString::fromUtf8("PDF ファイルに保存");
    request.folder = folder;
    request.suggestedName = PdfFileNameFor(printer.DocumentName);
    request.filter = QString::fromUtf8("PDF ファイル (*.pdf)");
    request.defaultSuffix = QStringLiteral("pdf");
    const QString path = toolkit::AskSaveFileName(parent, request);
    // Cancelling leaves the remembered folder alone.
    if (!path.isEmpty()) printer.PdfFolder = toolkit::PathFromQt(QFileInfo(path).absolutePath()).string();
    return path;
}
