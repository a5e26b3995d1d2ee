#include "mail_scan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "errors.h"
#include "get_qib.h"
#include "rounding.h"
#include "text_file.h"

namespace {

constexpr int32_t kMostWidth = std::numeric_limits<int32_t>::max();

// Huge subjects or fonts give estimates past any screen: they stop at the largest width.
using toolkit::RoundHalfEven;

void ReadMailHeader(TGetQib& reader, THedderData& row, double factor, ColumnWidthArray& widths) {
    reader.LoadFromFile(row.FilePath);
    row.Subject = reader.Subject;
    row.FromName = reader.FromName;
    row.FromAddress = reader.FromAddress;
    row.Date = reader.Date;
    const int32_t s = RoundHalfEven(static_cast<double>(row.Subject.size()) * factor);
    const int32_t n = RoundHalfEven(static_cast<double>(row.FromName.size()) * factor);
    const int32_t a = RoundHalfEven(static_cast<double>(row.FromAddress.size()) * factor);
    widths[0] = std::max(widths[0], s);
    widths[1] = std::max(widths[1], n);
    widths[2] = std::max(widths[2], a);
    widths[4] = std::max(widths[4], s);
}

}  // namespace

int32_t DateColumnWidth(int itemFontHeight) {
    return RoundHalfEven(std::abs(static_cast<double>(itemFontHeight)) * 8 / 1.8);
}

MailScan ScanMailFolder(const std::string& programDir, int itemFontHeight) {
    MailScan scan;
    ColumnWidthArray& widths = scan.columnWidths;
    widths = {0, 0, 0, DateColumnWidth(itemFontHeight), 0, 0};

    const std::vector<std::string> entries = toolkit::ListFolderByExtension(programDir, ".qib");
    if (entries.empty()) {
        scan.noMailFiles = true;
        return scan;
    }
    scan.table.resize(entries.size());

    const double factor = std::abs(static_cast<double>(itemFontHeight)) / 1.8;
    TGetQib reader;
    reader.HeaderOnly = true;
    for (std::size_t r = 0; r < entries.size(); ++r) {
        THedderData& row = scan.table[r];
        row.Index = static_cast<int32_t>(r);
        row.FilePath = programDir + entries[r];
        try {
            ReadMailHeader(reader, row, factor, widths);
        } catch (const toolkit::Error&) {
            // One unreadable entry must not cost the rest of the folder.
            scan.failedEntries.push_back(entries[r]);
        }
    }
    widths[4] = widths[4] > kMostWidth - 4 ? kMostWidth : widths[4] + 4;
    widths[5] = widths[4] >= 200 ? widths[4] : 200;
    return scan;
}
