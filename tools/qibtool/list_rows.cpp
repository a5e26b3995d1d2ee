/*
 * Checks and scans a mail folder for the commands, turning each failure into a message on err and
 * a false result, and writes the resulting table as text. The folder path gets its trailing
 * separator in the check, and the later steps rely on it to cut file names out of paths and to
 * build paths from names. Rows are converted in parallel into one string per block and then
 * written in table order.
 */
#include "list_rows.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "errors.h"
#include "messages.h"
#include "parallel_for.h"
#include "sjis_unicode.h"
#include "text_file.h"
#include "text_writer.h"
#include "uni2sj.h"

namespace qibtool {
namespace {

// The design font of the list: 15 pixels high.
constexpr int kItemFontHeight = 15;

// The path must begin with dir, separator included: "in/a.eml" with dir "in/" gives "a.eml".
std::string FileNameOf(std::string_view path, const std::string& dir) { return std::string(path.substr(dir.size())); }

}  // namespace

bool CheckFolderArgument(const std::string& dirArg, Streams& io, std::string& dir) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(dirArg, ec);
    // Tested before ec, which may be set for a missing path as well.
    if (status.type() == std::filesystem::file_type::not_found) {
        io.err << "qibtool: folder " << dirArg << " does not exist\n";
        return false;
    }
    // With any other error in ec the folder passes this check, and the failure is left for whoever
    // lists it.
    if (!ec && !std::filesystem::is_directory(status)) {
        io.err << "qibtool: " << dirArg << " is not a folder\n";
        return false;
    }
    dir = toolkit::WithTrailingSeparator(dirArg);
    return true;
}

void ReportNoMailFiles(Streams& io) { io.err << toolkit::SjisToUtf8(messages::NoMailText()) << '\n'; }

bool ScanFolderArgument(const std::string& dirArg, Streams& io, std::string& dir, MailScan& scan) {
    if (!CheckFolderArgument(dirArg, io, dir)) return false;
    try {
        scan = ScanMailFolder(dir, kItemFontHeight);
    } catch (const toolkit::Error& e) {
        io.err << "qibtool: " << e.what() << '\n';
        return false;
    }
    if (scan.noMailFiles) {
        ReportNoMailFiles(io);
        return false;
    }
    return true;
}

namespace {

void WriteListRow(const THedderData& row, const std::string& dir, bool longForm, bool sjis, TextWriter& writer,
                  std::string& line) {
    if (!longForm) {
        writer.WriteLine(row.RowText);  // made once by the scan
        return;
    }
    // File names are the system's bytes; the fields are Shift_JIS.
    const std::string name = FileNameOf(row.FilePath, dir);
    // With sjis the name is converted first, so the whole line is in one encoding. Otherwise the
    // name goes out raw and only the fields pass through WriteLine.
    line = sjis ? uni2sj::Utf8ToSjis(name) : name;
    line += '\t';
    std::string fields = MailDateText("yyyy/mm/dd hh:nn:ss", row.Date);
    for (const std::string_view field : {row.Subject(), row.FromName(), row.FromAddress()}) {
        fields += '\t';
        fields += field;
    }
    if (sjis) {
        line += fields;
        writer.WriteLine(line);
    } else {
        writer.WriteRaw(line);
        writer.WriteLine(fields);
    }
}

}  // namespace

void WriteListRows(const TMailTable& table, const std::string& dir, bool longForm, bool sjis, Streams& io,
                   const std::vector<char>* marks) {
    // A million rows take a while to convert: blocks of them are made into
    // text on every core, a round at a time, and written in order.
    constexpr std::size_t kBlock = 8192;
    const unsigned threads = toolkit::DefaultThreadCount();
    std::vector<std::string> texts(threads);
    for (std::size_t start = 0; start < table.size(); start += kBlock * threads) {
        // The number of blocks left, rounded up, but at most one per thread. With 4 threads and
        // 20000 rows a round could take 32768, so one round of 3 blocks does, the last holding
        // rows 16384 to 19999.
        const std::size_t blocks = std::min<std::size_t>(threads, (table.size() - start + kBlock - 1) / kBlock);
        toolkit::ParallelFor(
            blocks, threads,
            [&](unsigned, std::size_t b) {
                // Each block fills its own string, so the workers share no output and need no
                // lock.
                std::string& text = texts[b];
                text.clear();
                TextWriter writer(text, sjis, io.outIsTerminal);
                std::string line;
                const std::size_t first = start + b * kBlock;
                const std::size_t end = std::min(table.size(), first + kBlock);
                for (std::size_t i = first; i < end; ++i)
                    if (marks == nullptr || (*marks)[i]) WriteListRow(table[i], dir, longForm, sjis, writer, line);
            },
            1);
        for (std::size_t b = 0; b < blocks; ++b) io.out.write(texts[b].data(), static_cast<std::streamsize>(texts[b].size()));
    }
}

void ReportUnreadable(const std::vector<std::string>& names, const std::string& dir, Streams& io) {
    for (const std::string& failed : names) {
        const std::string path = dir + failed;
        // The reason is looked up now, after the failure, so it can come back empty when the path
        // no longer shows a problem.
        std::string reason = toolkit::UnreadableReason(path);
        if (reason.empty()) reason = "read error";
        std::string shown;
        if (io.errIsTerminal)
            AppendVisible(path, shown);
        else
            shown = path;
        io.err << "qibtool: cannot read " << shown << ": " << reason << '\n';
    }
}

}  // namespace qibtool
