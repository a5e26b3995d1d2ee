#include "mail_scan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

#include "errors.h"
#include "mail_header.h"
#include "parallel_for.h"
#include "rounding.h"
#include "text_file.h"

namespace {

constexpr int32_t kMostWidth = std::numeric_limits<int32_t>::max();

// Huge subjects or fonts give estimates past any screen: they stop at the largest width.
using toolkit::RoundHalfEven;

// What one thread of the scan owns: its reader, buffers, texts and widths.
struct ScanWorker {
    toolkit::FileHeadReader reader;
    MailHeaderFields fields;
    std::string path;
    std::string scratch;
    toolkit::TextArena texts;
    ColumnWidthArray widths{};
};

void ReadRow(ScanWorker& w, const std::string& programDir, std::string_view entry, const toolkit::ListedFile& listed,
             double factor, THedderData& row) {
    w.path.assign(programDir);
    w.path += entry;
    ReadHeaderFields(w.reader.Read(w.path, listed), w.fields);
    row.Date = w.fields.Date;
    PackRowTexts(w.texts, row, w.path, w.fields.Subject, w.fields.FromName, w.fields.FromAddress, w.scratch);
    const int32_t s = RoundHalfEven(static_cast<double>(row.Subject.size()) * factor);
    const int32_t n = RoundHalfEven(static_cast<double>(row.FromName.size()) * factor);
    const int32_t a = RoundHalfEven(static_cast<double>(row.FromAddress.size()) * factor);
    w.widths[0] = std::max(w.widths[0], s);
    w.widths[1] = std::max(w.widths[1], n);
    w.widths[2] = std::max(w.widths[2], a);
    w.widths[4] = std::max(w.widths[4], s);
}

}  // namespace

int32_t DateColumnWidth(int itemFontHeight) {
    return RoundHalfEven(std::abs(static_cast<double>(itemFontHeight)) * 8 / 1.8);
}

MailScan ScanMailFolder(const std::string& programDir, int itemFontHeight, unsigned threads) {
    MailScan scan;
    ColumnWidthArray& widths = scan.columnWidths;
    widths = {0, 0, 0, DateColumnWidth(itemFontHeight), 0, 0};

    const toolkit::FolderListing listing = toolkit::ListFolderPacked(programDir, ".qib");
    const std::size_t count = listing.entries.size();
    if (count == 0) {
        scan.noMailFiles = true;
        return scan;
    }
    scan.table.resize(count);

    // Every row belongs to its index alone, and the widths are maxima: neither
    // depends on which thread read what, or when.
    if (threads == 0) threads = toolkit::DefaultThreadCount();
    std::vector<ScanWorker> workers(std::min<std::size_t>(threads, count));
    std::vector<char> failed(count, 0);
    const double factor = std::abs(static_cast<double>(itemFontHeight)) / 1.8;
    toolkit::ParallelFor(count, static_cast<unsigned>(workers.size()), [&](unsigned worker, std::size_t r) {
        ScanWorker& w = workers[worker];
        THedderData& row = scan.table[r];
        row.Index = static_cast<int32_t>(r);
        // One unreadable entry must not cost the rest of the folder; its row
        // keeps its path and empty texts.
        const auto fail = [&] {
            failed[r] = 1;
            row.Date = 0;
            PackRowTexts(w.texts, row, w.path, {}, {}, {}, w.scratch);
        };
        try {
            ReadRow(w, programDir, listing.entries[r], listing.Entry(r), factor, row);
        } catch (const toolkit::Error&) {
            fail();
        } catch (const std::bad_alloc&) {
            w.reader = toolkit::FileHeadReader();  // a header too large for memory: let its buffer go
            fail();
        }
    });
    for (ScanWorker& w : workers) {
        for (int k : {0, 1, 2, 4}) widths[k] = std::max(widths[k], w.widths[k]);
        scan.table.Adopt(std::move(w.texts));
    }
    for (std::size_t r = 0; r < count; ++r)
        if (failed[r]) scan.failedEntries.emplace_back(listing.entries[r]);
    widths[4] = widths[4] > kMostWidth - 4 ? kMostWidth : widths[4] + 4;
    widths[5] = widths[4] >= 200 ? widths[4] : 200;
    return scan;
}
