// qibtool find TEXT DIR [--body] [--long] [--sjis]: the list rows of the mails
// that contain a text.
#include "command.h"
#include "errors.h"
#include "list_rows.h"
#include "mail_search.h"
#include "qibtool.h"
#include "system_text.h"

namespace qibtool {
namespace {

int RunFind(const std::vector<std::string>& args, Streams& io) {
    const std::string* text = nullptr;
    const std::string* dirArg = nullptr;
    bool body = false, longForm = false, sjis = false, options = true;
    for (const std::string& arg : args) {
        if (options && arg == "--")
            options = false;  // a text that starts with '-' comes after it
        else if (options && arg == "--body")
            body = true;
        else if (options && arg == "--long")
            longForm = true;
        else if (options && arg == "--sjis")
            sjis = true;
        else if (options && !arg.empty() && arg[0] == '-')
            return UsageError(FindCommand(), io.err);
        else if (text == nullptr)
            text = &arg;
        else if (dirArg == nullptr)
            dirArg = &arg;
        else
            return UsageError(FindCommand(), io.err);
    }
    // An empty text would find nothing, always.
    if (dirArg == nullptr || text->empty()) return UsageError(FindCommand(), io.err);

    std::string dir;
    if (!CheckFolderArgument(*dirArg, io, dir)) return kExitFailure;
    MailQuery query;
    // Read as the mails are: a character the code page lacks is kept, as in their rows.
    query.text = toolkit::SjisFromSystemText(*text);
    query.body = body;
    FolderSearchResult found;
    try {
        found = FindMailsInFolder(dir, query);
    } catch (const toolkit::Error& e) {
        io.err << "qibtool: " << e.what() << '\n';
        return kExitFailure;
    }
    if (found.noMailFiles) {
        ReportNoMailFiles(io);
        return kExitFailure;
    }
    // The rows are in folder order, as the list's before its sort.
    SortByDate(found.table);
    WriteListRows(found.table, dir, longForm, sjis, io);
    ReportUnreadable(found.failedEntries, dir, io);
    return !found.table.empty() && found.failedEntries.empty() ? kExitOk : kExitFailure;
}

}  // namespace

const Command& FindCommand() {
    static const Command command{
        "find", "[--] TEXT DIR [--body] [--long] [--sjis]",
        "list the mails whose subject, sender or address (--body: also body) holds TEXT, case and width folded",
        RunFind};
    return command;
}

}  // namespace qibtool
