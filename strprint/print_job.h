// Sends laid-out pages to a printer as one job.
#pragma once

#include <string>
#include <vector>

#include "page_list.h"
#include "print_progress.h"
#include "print_settings.h"

namespace toolkit {
class PrinterDevice;
}

// The indexes of the pages of a job of pageCount pages that settings send.
std::vector<int> PagesToSend(const PrintSettings& settings, int pageCount);

// Prints pages[toSend...] on printer, one sheet each, in a job titled title
// (the PDF's title, the queue's job name). Progress counts the sheets sent;
// a cancel drops the whole job and gives false. With nothing to send no job
// is started, but a missing printer is still reported (PrinterError).
bool PrintPages(toolkit::PrinterDevice& printer, TMetaFileList& pages, const std::vector<int>& toSend,
                const std::string& title, const PrintProgress& progress);
