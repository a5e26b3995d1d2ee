#include "print_job.h"

#include "app_printer.h"
#include "canvas.h"

std::vector<int> PagesToSend(const PrintSettings& settings, int pageCount) {
    std::vector<int> toSend;
    for (int i = 0; i < pageCount; ++i)
        if (settings.SendsPage(i)) toSend.push_back(i);
    return toSend;
}

bool PrintPages(toolkit::PrinterDevice& printer, TMetaFileList& pages, const std::vector<int>& toSend,
                const std::string& title, const PrintProgress& progress) {
    if (toSend.empty()) {
        // No job (a Qt print job always puts out at least one sheet), but a
        // printer that cannot be asked is reported all the same.
        (void)printer.PageWidth();
        return true;
    }
    const toolkit::Rect sheet{0, 0, printer.PageWidth(), printer.PageHeight()};
    QPainter& painter = printer.BeginDoc(title);
    const int sheets = static_cast<int>(toSend.size());
    try {
        // Reported once more after the last sheet, so a cancel then still drops the job.
        for (int k = 0; k <= sheets; ++k) {
            if (progress && !progress(k, sheets)) {
                printer.Abort();
                return false;
            }
            if (k == sheets) break;
            if (k > 0) printer.NewPage();
            pages.GetMetafile(toSend[static_cast<std::size_t>(k)]).StretchDraw(painter, sheet);
        }
    } catch (...) {
        try {
            printer.EndDoc();
        } catch (...) {
        }
        throw;
    }
    printer.EndDoc();
    return true;
}
