// qibtool list DIR [--sort KEY] [--long] [--sjis]: the start-up scan of a folder.
#include "command.h"
#include "list_rows.h"

namespace qibtool {
namespace {

// Pairs the word given after --sort with the function that puts the table in that order.
struct SortName {
    const char* name;
    void (*sort)(TMailTable&);
};
constexpr SortName kSorts[] = {
    {"date", SortByDate}, {"name", SortByName}, {"subject", SortBySubject}, {"address", SortByAddress}};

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
            // A word that matches no entry leaves sort null, which ends in the usage error below.
            // A second --sort does not get here: sort is already set, so it falls through to the
            // last branch, as does a --sort without a word after it.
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

    std::string dir;
    MailScan scan;
    if (!ScanFolderArgument(*dirArg, io, dir, scan)) return kExitFailure;
    SortByDate(scan.table);
    // Without --sort the date order stands; a chosen key sorts the table again from there.
    if (sort != nullptr) sort(scan.table);
    WriteListRows(scan.table, dir, longForm, sjis, io);
    ReportUnreadable(scan.failedEntries, dir, io);
    // Entries that failed do not hold back the rows of the others, but they turn the exit status
    // into a failure.
    return scan.failedEntries.empty() ? kExitOk : kExitFailure;
}

}  // namespace

const Command& ListCommand() {
    static const Command command{"list", "DIR [--sort date|name|subject|address] [--long] [--sjis]",
                                 "list the mails of a folder as the viewer's list shows them", RunList};
    return command;
}

}  // namespace qibtool
