// Where the time of a folder scan goes, one step at a time on one thread:
// listing, reading the heads, reading the header fields, packing the rows,
// sorting, and the rows' text out; then the whole scan on 1 and on every core.
// usage: scan_split DIR
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "mail_header.h"
#include "mail_scan.h"
#include "parallel_for.h"
#include "text_file.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: scan_split DIR\n");
        return 2;
    }
    // Paths below are made by plain joining of folder and entry name, so the separator must be
    // there.
    const std::string dir = toolkit::WithTrailingSeparator(argv[1]);

    auto t = Clock::now();
    const toolkit::FolderListing listing = toolkit::ListFolderPacked(dir, ".qib");
    const double listMs = Ms(t);
    const std::size_t n = listing.entries.size();

    // The reader and the path string are shared by all files and by both reading passes, so their
    // setup is not counted per file.
    toolkit::FileHeadReader reader;
    std::string path;
    std::size_t bytes = 0;
    t = Clock::now();
    for (std::size_t r = 0; r < n; ++r) {
        path.assign(dir);
        path += listing.entries[r];
        bytes += reader.Read(path, listing.Entry(r)).size();
    }
    const double readMs = Ms(t);

    // The heads are read a second time, now with parsing. The report subtracts the first pass: 120
    // ms here and 80 ms there leave 40 ms for the fields. That holds only if both passes read
    // equally fast, so the files should already be in the page cache.
    MailHeaderFields fields;
    t = Clock::now();
    for (std::size_t r = 0; r < n; ++r) {
        path.assign(dir);
        path += listing.entries[r];
        ReadHeaderFields(reader.Read(path, listing.Entry(r)), fields);
    }
    const double readParseMs = Ms(t);

    // The table is allocated before the clock starts, leaving only the packing in the figure.
    TMailTable table(n);
    std::string scratch;
    t = Clock::now();
    for (std::size_t r = 0; r < n; ++r) {
        table[r].Date = static_cast<double>(r % 977);
        // No mail is read here: path and fields still hold the last mail's values, so every row
        // packs the same texts.
        PackRowTexts(table, table[r], path, fields.Subject, fields.FromName, fields.FromAddress);
    }
    const double packMs = Ms(t);

    // This scan is untimed and supplies real rows for the sort and the row texts.
    MailScan one = ScanMailFolder(dir, 15, 1);
    t = Clock::now();
    SortByDate(one.table);
    const double sortMs = Ms(t);
    std::size_t out = 0;
    t = Clock::now();
    // Nothing is written; the loop only adds up lengths, with one byte more per row. Texts of 40
    // and 52 bytes count as 94.
    for (const THedderData& row : one.table) out += row.RowText.size() + 1;
    const double rowsMs = Ms(t);

    t = Clock::now();
    one = ScanMailFolder(dir, 15, 1);
    const double scan1Ms = Ms(t);
    t = Clock::now();
    // The last argument is the number of threads; 0 leaves the choice to the scan, and the report
    // shows the default count.
    const MailScan all = ScanMailFolder(dir, 15, 0);
    const double scanAllMs = Ms(t);

    std::printf("%zu mails, %zu bytes of heads read, %zu bytes of rows\n", n, bytes, out);
    std::printf("listing                  %8.1f ms\n", listMs);
    std::printf("reading heads            %8.1f ms\n", readMs);
    std::printf("header fields            %8.1f ms  (reading and fields %.1f ms)\n", readParseMs - readMs, readParseMs);
    std::printf("packing rows             %8.1f ms\n", packMs);
    std::printf("sorting by date          %8.1f ms\n", sortMs);
    std::printf("row texts out            %8.1f ms\n", rowsMs);
    std::printf("whole scan, 1 thread     %8.1f ms\n", scan1Ms);
    std::printf("whole scan, %u threads    %8.1f ms\n", toolkit::DefaultThreadCount(), scanAllMs);
    // The exit status is 1 if the last scan's row count differs from the first listing, as when a
    // mail is added during the run.
    return all.table.size() == n ? 0 : 1;
}
