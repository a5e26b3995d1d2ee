// qibtool list DIR [--sort KEY] [--long] [--sjis]: the start-up scan of a folder.
#include <filesystem>
#include <ostream>

#include "command.h"
#include "date_time.h"
#include "errors.h"
#include "mail_scan.h"
#include "messages.h"
#include "sjis_unicode.h"
#include "text_file.h"
#include "text_writer.h"
#include "uni2sj.h"

namespace qibtool {
namespace {

// The design font of the list: 15 pixels high.
constexpr int kItemFontHeight = 15;

struct SortName {
    const char* name;
    void (*sort)(TMailTable&);
};
constexpr SortName kSorts[] = {
    {"date", SortByDate}, {"name", SortByName}, {"subject", SortBySubject}, {"address", SortByAddress}};

std::string FileNameOf(const std::string& path, const std::string& dir) { return path.substr(dir.size()); }

int RunList(const std::vector<std::string>& args, Streams& io) {
    const std::string* dirArg = nullptr;
    void (*sort)(TMailTable&) = nullptr;
    bool longForm = false, sjis = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--sjis") {
            sjis = true;
        } else if (arg == "--long") {
            longForm = true;
        } else if (arg == "--sort" && i + 1 < args.size() && sort == nullptr) {
            for (const SortName& s : kSorts)
                if (args[i + 1] == s.name) sort = s.sort;
            if (sort == nullptr) return UsageError(ListCommand(), io.err);
            ++i;
        } else if (!arg.empty() && arg[0] != '-' && dirArg == nullptr) {
            dirArg = &arg;
        } else {
            return UsageError(ListCommand(), io.err);
        }
    }
    if (dirArg == nullptr) return UsageError(ListCommand(), io.err);

    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(*dirArg, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        io.err << "qibtool: folder " << *dirArg << " does not exist\n";
        return kExitFailure;
    }
    if (!ec && !std::filesystem::is_directory(status)) {
        io.err << "qibtool: " << *dirArg << " is not a folder\n";
        return kExitFailure;
    }
    const std::string dir = toolkit::WithTrailingSeparator(*dirArg);
    MailScan scan;
    try {
        scan = ScanMailFolder(dir, kItemFontHeight);
    } catch (const toolkit::Error& e) {
        io.err << "qibtool: " << e.what() << '\n';
        return kExitFailure;
    }
    if (scan.noMailFiles) {
        io.err << toolkit::SjisToUtf8(messages::NoMailText()) << '\n';
        return kExitFailure;
    }
    SortByDate(scan.table);
    if (sort != nullptr) sort(scan.table);

    {
        TextWriter writer(io.out, sjis, io.outIsTerminal);
        std::string line;
        for (const THedderData& row : scan.table) {
            if (!longForm) {
                writer.WriteLine(MailListRowText(row));
                continue;
            }
            // File names are the system's bytes; the fields are Shift_JIS.
            const std::string name = FileNameOf(row.FilePath, dir);
            line = sjis ? uni2sj::Utf8ToSjis(name) : name;
            line += '\t';
            std::string fields = toolkit::FormatDateTime("yyyy/mm/dd hh:nn:ss", row.Date);
            for (const std::string* field : {&row.Subject, &row.FromName, &row.FromAddress}) {
                fields += '\t';
                fields += *field;
            }
            if (sjis) {
                line += fields;
                writer.WriteLine(line);
            } else {
                writer.WriteRaw(line);
                writer.WriteLine(fields);
            }
        }
    }
    for (const std::string& failed : scan.failedEntries) {
        const std::string path = dir + failed;
        std::string reason = toolkit::UnreadableReason(path);
        if (reason.empty()) reason = "read error";
        std::string shown;
        if (io.errIsTerminal)
            AppendVisible(path, shown);
        else
            shown = path;
        io.err << "qibtool: cannot read " << shown << ": " << reason << '\n';
    }
    return scan.failedEntries.empty() ? kExitOk : kExitFailure;
}

}  // namespace

const Command& ListCommand() {
    static const Command command{"list", "DIR [--sort date|name|subject|address] [--long] [--sjis]",
                                 "list the mails of a folder as the viewer's list shows them", RunList};
    return command;
}

}  // namespace qibtool
