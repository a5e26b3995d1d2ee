/*
 * Scans the mail folder in parallel: ListFolderPacked fixes the rows' order, and each worker reads
 * headers with its own ListedMailReader, packs the rows and keeps its own width maxima. Workers
 * share only the table and the failure flags, and each writes just the elements of the rows it was
 * given. Once they have finished, one thread merges the widths, hands their texts to the table and
 * lists the failed entries.
 */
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

// What one thread of the scan owns: its reader and widths.
struct ScanWorker {
    ListedMailReader reader;
    ColumnWidthArray widths{};
};

// Widths are estimated from byte counts, not measured. With font height -13 the factor is 13 /
// 1.8, about 7.22, so a subject of 20 bytes gives 144.
void ReadRow(ScanWorker& w, const std::string& programDir, const toolkit::FolderListing& listing, std::size_t r,
             double factor, THedderData& row) {
    w.reader.Read(programDir, listing, r, false);
    w.reader.Pack(row);
    const int32_t s = RoundHalfEven(static_cast<double>(row.Subject.size()) * factor);
    const int32_t n = RoundHalfEven(static_cast<double>(row.FromName.size()) * factor);
    const int32_t a = RoundHalfEven(static_cast<double>(row.FromAddress.size()) * factor);
    w.widths[0] = std::max(w.widths[0], s);
    w.widths[1] = std::max(w.widths[1], n);
    w.widths[2] = std::max(w.widths[2], a);
    w.widths[4] = std::max(w.widths[4], s);
}

}  // namespace

// The returned view points into this reader's own buffers, so use it before the next Read or
// DropBuffers.
std::string_view ListedMailReader::Read(const std::string& dir, const toolkit::FolderListing& listing, std::size_t i,
                                        bool wholeFile) {
    path.assign(dir);
    path += listing.entries[i];
    std::string_view text;
    if (wholeFile) {
        toolkit::ReadWholeFileInto(path, listing.Entry(i), whole);
        text = whole;
    } else {
        text = head.Read(path, listing.Entry(i));
    }
    ReadHeaderFields(text, fields);
    return text;
}

// Packs what the last Read left in path and fields, so Read must come first.
void ListedMailReader::Pack(THedderData& row) {
    row.Date = fields.Date;
    PackRowTexts(texts, row, path, fields.Subject, fields.FromName, fields.FromAddress, scratch);
}

void ListedMailReader::DropBuffers() {
    whole = std::string();
    head = toolkit::FileHeadReader();
}

// Room for eight characters: height -13 gives 13 * 8 / 1.8 = 57.8, rounded to 58.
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
    // Sized before the threads start, so their references to rows stay valid.
    scan.table.resize(count);

    // Every row belongs to its index alone, and the widths are maxima: neither
    // depends on which thread read what, or when.
    if (threads == 0) threads = toolkit::DefaultThreadCount();
    // No more workers than files: 3 files on 8 threads make 3.
    std::vector<ScanWorker> workers(std::min<std::size_t>(threads, count));
    // char, not bool: vector<bool> packs neighbouring flags into shared bytes, which threads could
    // not write independently.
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
            // Read sets path before it opens the file, so the row of a file that failed to open
            // still names it.
            PackRowTexts(w.reader.texts, row, w.reader.path, {}, {}, {}, w.reader.scratch);
        };
        try {
            ReadRow(w, programDir, listing, r, factor, row);
        } catch (const toolkit::Error&) {
            fail();
        } catch (const std::bad_alloc&) {
            // Freed first, since packing the row may itself need memory.
            w.reader.DropBuffers();  // a header too large for memory
            fail();
        }
    });
    for (ScanWorker& w : workers) {
        // Slot 3 already holds the date width and slot 5 is derived below, so neither is merged.
        for (int k : {0, 1, 2, 4}) widths[k] = std::max(widths[k], w.widths[k]);
        scan.table.Adopt(std::move(w.reader.texts));
    }
    // Going by index keeps the failed entries in listing order, whichever thread met them.
    for (std::size_t r = 0; r < count; ++r)
        if (failed[r]) scan.failedEntries.emplace_back(listing.entries[r]);
    // The limit is tested before adding, so the sum cannot overflow. An estimate of 144 becomes
    // 148 and a list width of 200; 300 becomes 304 for both.
    widths[4] = widths[4] > kMostWidth - 4 ? kMostWidth : widths[4] + 4;
    widths[5] = widths[4] >= 200 ? widths[4] : 200;
    return scan;
}
