// The start-up scan of the mail folder: every *.qib entry read header-only into
// the mail table, with the column width estimates.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "batch_head_reader.h"
#include "mail_header.h"
#include "mail_table.h"
#include "text_arena.h"
#include "text_file.h"

// The list's widths in pixels, estimated from the longest texts.
struct ListWidths {
    int32_t subject = 0;
    int32_t senderName = 0;
    int32_t address = 0;
    int32_t date = 0;
    int32_t subjectColumn = 0;  // the subject's estimate with room for the cell's margins
    int32_t listWidth = 0;      // the list's first width: subjectColumn, at least 200
    bool operator==(const ListWidths&) const = default;
};

struct MailScan {
    TMailTable table;
    ListWidths columnWidths;
    // Bytes of the longest subject, sender name and address: the widths'
    // source, known before the item font is.
    std::array<std::size_t, 3> longest{};
    // Entries that matched but could not be read; their rows stay empty.
    std::vector<std::string> failedEntries;
    bool noMailFiles = false;
    // The rows are in date order already (a scan started early sorts them on
    // its own thread, while the window is being built).
    bool sortedByDate = false;
};

// Rows go to a scan's or a search's threads in blocks of this many, each
// block read a batch at a time; a batch never reaches into another block.
inline constexpr std::size_t kRowBlock = toolkit::BatchHeadReader::kMostFiles;
// The end of the block of row i, of count rows.
inline std::size_t RowBlockEnd(std::size_t i, std::size_t count) {
    return std::min(count, (i / kRowBlock + 1) * kRowBlock);
}

// Entries of a folder listing read a batch at a time (see BatchHeadReader).
struct ListedBatch {
    explicit ListedBatch(std::size_t room) : reader(room) {}
    toolkit::BatchHeadReader reader;
    std::size_t start = 0;
    std::size_t end = 0;
    std::vector<const char*> names;
    bool fromDisk = false;  // batches stopped: the files come from the disk
    bool lastSlow = false;

    // Whether batches are read (the system can, and the files come from memory).
    bool Usable() { return !fromDisk && reader.Ready(); }
    // The batch that holds entry i (start <= i < end), read first when i is
    // not in the last one; false, with no batch held, when batches are not
    // (or no longer) used.
    bool Reach(const toolkit::FolderListing& listing, std::size_t i, std::size_t end);
    // The same for any files: entries first..last-1 named by name(k) (null:
    // read alone), relative to folderFd (or AT_FDCWD for paths).
    bool Reach(int folderFd, std::size_t i, std::size_t last, const std::function<const char*(std::size_t)>& name);
};

// One thread's reading of the mails of a folder listing: buffers reused from
// mail to mail, and the texts of the rows it makes.
struct ListedMailReader {
    toolkit::FileHeadReader head;
    ListedBatch heads{toolkit::BatchHeadReader::kHeadRoom};
    // Most mails are whole in this much; larger ones are read alone.
    ListedBatch wholes{64 * 1024};
    std::string whole;
    std::string path;
    std::string scratch;
    MailHeaderFields fields;
    toolkit::TextArena texts;

    // Reads the header fields of entry i of the listing of dir: from the
    // file's head, or with wholeFile from all of it. Returns the text read,
    // valid until the next Read. Throws toolkit::Error naming the file.
    std::string_view Read(const std::string& dir, const toolkit::FolderListing& listing, std::size_t i, bool wholeFile);
    // The same from the batch of entries i up to the end of i's block read
    // together (read first when i is not in the last batch), the text in text.
    // False when the batch did not give what Read would (the whole head, or
    // with wholeFile the whole file): Read it alone.
    bool ReadBatched(const std::string& dir, const toolkit::FolderListing& listing, std::size_t i, bool wholeFile,
                     std::string_view& text);
    // Gives the row the fields and path last read, its texts kept in texts.
    void Pack(THedderData& row);
    // After a mail too large for memory: lets the buffers go.
    void DropBuffers();
};

// Width of the date column for an item font of pixel height h.
int32_t DateColumnWidth(int itemFontHeight);

// mailFolder ends with a separator. Throws toolkit::FileOpenError only when the
// folder itself cannot be listed. The files are read on threads workers (0:
// one per core); the result is the same for any number.
MailScan ScanMailFolder(const std::string& mailFolder, int itemFontHeight, unsigned threads = 0);

// The same scan without the widths, which need the item font.
MailScan ScanMailRows(const std::string& mailFolder, unsigned threads = 0);
// The column width estimates of a scan for an item font of pixel height h.
void SetColumnWidths(MailScan& scan, int itemFontHeight);

// A scan started before the window can measure its font: the files are read,
// and the rows put in date order, while the application and the window are
// being built.
class BackgroundScan {
public:
    explicit BackgroundScan(std::string mailFolder, unsigned threads = 0);
    // Reads with readRows instead: the rows of mailFolder, in any order.
    BackgroundScan(std::string mailFolder, std::function<MailScan()> readRows);
    BackgroundScan(const BackgroundScan&) = delete;
    BackgroundScan& operator=(const BackgroundScan&) = delete;
    ~BackgroundScan();

    const std::string& Folder() const { return dir_; }
    // Waits for the reading, then gives the scan as ScanMailFolder would,
    // its exceptions included, the rows sorted by date. Once only.
    MailScan Take(int itemFontHeight);
    // Whether the reading has ended, or ends within wait. False once taken.
    bool EndsWithin(std::chrono::milliseconds wait) const;

private:
    std::string dir_;
    std::future<MailScan> rows_;
};
