#include "mail_scan.h"

#include <algorithm>
#include <atomic>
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
    std::array<std::size_t, 3> longest{};
};

// Readers while the files come from memory: one per core; while they come
// from the disk, enough to keep it busy (a cold folder read with 8 and 32
// readers on 2 cores took 3.3 s and 3.0 s against 4.5 s with 2).
constexpr unsigned kMostReaders = 32;

// Returns whether the head had to come from the disk. Once one reader has
// found the folder coming from the disk, all read file by file (fromDisk).
// One slow batch says nothing of the disk (the window's start-up may have
// held its thread up), so only the folder found on the disk, or a file read
// alone that waited, counts.
bool ReadRow(ScanWorker& w, const std::string& mailFolder, const toolkit::FolderListing& listing, std::size_t r,
             THedderData& row, std::atomic<bool>& fromDisk) {
    std::string_view text;
    if (fromDisk.load(std::memory_order_relaxed)) w.reader.heads.fromDisk = true;
    const bool batched = w.reader.ReadBatched(mailFolder, listing, r, false, text);
    if (w.reader.heads.fromDisk) fromDisk.store(true, std::memory_order_relaxed);
    bool waited = w.reader.heads.fromDisk;
    if (!batched) {
        w.reader.Read(mailFolder, listing, r, false);
        waited = waited || w.reader.head.Waited();
    }
    w.reader.Pack(row);
    w.longest[0] = std::max(w.longest[0], row.Subject().size());
    w.longest[1] = std::max(w.longest[1], row.FromName().size());
    w.longest[2] = std::max(w.longest[2], row.FromAddress().size());
    return waited;
}

}  // namespace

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

bool ListedBatch::Reach(const toolkit::FolderListing& listing, std::size_t i, std::size_t last) {
    if (listing.folderFd < 0) return false;
    // Entries the listing did not see as regular files are read alone, looked at first.
    return Reach(listing.folderFd, i, std::min(last, listing.entries.size()), [&listing](std::size_t k) {
        return listing.listedRegular[k] ? listing.entries[k].data() : nullptr;
    });
}

bool ListedBatch::Reach(int folderFd, std::size_t i, std::size_t last,
                        const std::function<const char*(std::size_t)>& name) {
    if (i >= start && i < end) return true;
    if (!Usable()) {
        start = end = 0;
        return false;
    }
    start = i;
    end = std::min(last, i + toolkit::BatchHeadReader::kMostFiles);
    names.clear();
    for (std::size_t k = start; k < end; ++k) names.push_back(name(k));
    reader.Read(folderFd, names);
    // From the disk, files read alone on many threads come faster (a cold
    // folder of 100,000 mails: 2.5-3.2 s against 3.5-4.7 s in batches): the
    // opens wait for the disk too, and the kernel's own workers queue fewer.
    std::size_t waits = 0;
    for (std::size_t k = 0; k < names.size(); ++k) waits += reader.Waited(k) ? 1 : 0;
    const bool slow = waits * 2 > names.size();
    fromDisk = slow && lastSlow;  // twice in a row: not a moment's delay
    lastSlow = slow;
    return true;
}

bool ListedMailReader::ReadBatched(const std::string& dir, const toolkit::FolderListing& listing, std::size_t i,
                                   bool wholeFile, std::string_view& text) {
    ListedBatch& batch = wholeFile ? wholes : heads;
    if (!batch.Reach(listing, i, RowBlockEnd(i, listing.entries.size()))) return false;
    const std::size_t k = i - batch.start;
    if (!(wholeFile ? batch.reader.Whole(k) : batch.reader.Got(k))) return false;
    path.assign(dir);
    path += listing.entries[i];
    text = batch.reader.Head(k);
    ReadHeaderFields(text, fields);
    return true;
}

void ListedMailReader::Pack(THedderData& row) {
    row.Date = fields.Date;
    PackRowTexts(texts, row, path, fields.Subject, fields.FromName, fields.FromAddress, scratch);
}

void ListedMailReader::DropBuffers() {
    whole = std::string();
    head = toolkit::FileHeadReader();
}

int32_t DateColumnWidth(int itemFontHeight) {
    return RoundHalfEven(std::abs(static_cast<double>(itemFontHeight)) * 8 / 1.8);
}

MailScan ScanMailFolder(const std::string& mailFolder, int itemFontHeight, unsigned threads) {
    MailScan scan = ScanMailRows(mailFolder, threads);
    SetColumnWidths(scan, itemFontHeight);
    return scan;
}

void SetColumnWidths(MailScan& scan, int itemFontHeight) {
    // The estimate rises with the length, so the longest text gives the
    // largest estimate, rounded as each row's would be.
    const double factor = std::abs(static_cast<double>(itemFontHeight)) / 1.8;
    const auto estimate = [factor](std::size_t bytes) { return RoundHalfEven(static_cast<double>(bytes) * factor); };
    ListWidths& widths = scan.columnWidths;
    widths = {};
    widths.date = DateColumnWidth(itemFontHeight);
    if (scan.noMailFiles) return;
    widths.subject = estimate(scan.longest[0]);
    widths.senderName = estimate(scan.longest[1]);
    widths.address = estimate(scan.longest[2]);
    widths.subjectColumn = widths.subject > kMostWidth - 4 ? kMostWidth : widths.subject + 4;
    widths.listWidth = widths.subjectColumn >= 200 ? widths.subjectColumn : 200;
}

MailScan ScanMailRows(const std::string& mailFolder, unsigned threads) {
    MailScan scan;
    const toolkit::FolderListing listing = toolkit::ListFolderPacked(mailFolder, ".qib");
    const std::size_t count = listing.entries.size();
    if (count == 0) {
        scan.noMailFiles = true;
        return scan;
    }
    scan.table.resize(count);

    // Every row belongs to its index alone, and the lengths are maxima:
    // neither depends on which thread read what, or when.
    // Only a scan on the machine's own cores grows when it waits for the disk.
    const unsigned most = threads == 0 ? std::max(kMostReaders, toolkit::DefaultThreadCount()) : threads;
    if (threads == 0) threads = toolkit::DefaultThreadCount();
    std::vector<ScanWorker> workers(std::min<std::size_t>(most, count));
    std::vector<char> failed(count, 0);
    std::atomic<bool> fromDisk{false};
    toolkit::ElasticParallelFor(count, threads, static_cast<unsigned>(workers.size()), [&](unsigned worker, std::size_t r) {
        ScanWorker& w = workers[worker];
        THedderData& row = scan.table[r];
        row.Index = static_cast<int32_t>(r);
        // One unreadable entry must not cost the rest of the folder; its row
        // keeps its path and empty texts.
        const auto fail = [&] {
            failed[r] = 1;
            row.Date = 0;
            // Its own path, whichever read failed: the reader's may still be the last mail's.
            w.reader.path.assign(mailFolder);
            w.reader.path += listing.entries[r];
            PackRowTexts(w.reader.texts, row, w.reader.path, {}, {}, {}, w.reader.scratch);
        };
        try {
            return ReadRow(w, mailFolder, listing, r, row, fromDisk);
        } catch (const toolkit::Error&) {
            fail();
        } catch (const std::bad_alloc&) {
            w.reader.DropBuffers();  // a header too large for memory
            fail();
        }
        return w.reader.head.Waited();
    }, kRowBlock);
    for (ScanWorker& w : workers) {
        for (std::size_t k = 0; k < scan.longest.size(); ++k) scan.longest[k] = std::max(scan.longest[k], w.longest[k]);
        scan.table.Adopt(std::move(w.reader.texts));
    }
    for (std::size_t r = 0; r < count; ++r)
        if (failed[r]) scan.failedEntries.emplace_back(listing.entries[r]);
    return scan;
}

BackgroundScan::BackgroundScan(std::string mailFolder, unsigned threads)
    : BackgroundScan(mailFolder, [mailFolder, threads] { return ScanMailRows(mailFolder, threads); }) {}

BackgroundScan::BackgroundScan(std::string mailFolder, std::function<MailScan()> readRows)
    : dir_(std::move(mailFolder)),
      rows_(std::async(std::launch::async, [readRows = std::move(readRows)] {
          MailScan scan = readRows();
          if (!scan.sortedByDate) SortByDate(scan.table);
          scan.sortedByDate = true;
          return scan;
      })) {}

bool BackgroundScan::EndsWithin(std::chrono::milliseconds wait) const {
    return rows_.valid() && rows_.wait_for(wait) == std::future_status::ready;
}

BackgroundScan::~BackgroundScan() {
    // A scan nobody took still owns its threads: they end before the folder's
    // name and table go.
    if (rows_.valid()) rows_.wait();
}

MailScan BackgroundScan::Take(int itemFontHeight) {
    MailScan scan = rows_.get();
    SetColumnWidths(scan, itemFontHeight);
    return scan;
}
