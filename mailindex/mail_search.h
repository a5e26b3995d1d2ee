// Finding mails: a text folded for searching, matched against the list's
// fields and, on request, the decoded bodies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "mail_header.h"
#include "mail_table.h"
#include "raw_body_filter.h"
#include "search_fold.h"


// A search text, folded once and matched against many texts. Safe to share
// between threads.
class TextMatcher {
public:
    explicit TextMatcher(std::string_view sjisQuery);

    // No character to look for: matches nothing.
    bool Empty() const { return pattern_.empty(); }
    // The folded query occurs in the folded text.
    bool Matches(std::string_view sjisText) const;
    bool HoldsLineFeed() const { return pattern_.find(u'\n') != std::u16string::npos; }

private:
    std::u16string pattern_;
    std::vector<std::size_t> fallback_;  // longest proper border of each prefix
    std::vector<std::uint64_t> startUnits_;  // bit per raw unit that may start a match; empty: no skipping
    std::string lastBytes_;                  // the last bytes of those units
    static constexpr std::size_t kMostLastBytes = 8;
};

// What a body search reuses from mail to mail (one per thread).
struct BodyBuffers {
    std::string lines;
    LookBuffers look;
};

// Whether a line of the mail's body (fileText: the file's text), as the
// viewer shows it, holds the text of the matcher; filter is made from the
// same text.
bool BodyMatches(const TextMatcher& matcher, const RawBodyFilter& filter, std::string_view fileText,
                 BodyBuffers& buffers);

struct MailQuery {
    std::string text;  // Shift_JIS
    bool subject = true;
    bool fromName = true;
    bool fromAddress = true;
    bool body = false;  // each line of the mail's body as the viewer shows it, read from its file
};

// Rows done so far (any order); false cancels the search. Called on the thread
// that called FindMails only, between rows: after its first row, then at most
// about every 30 ms. A window can let its events through from it and show a
// Cancel button.
using SearchProgress = std::function<bool(std::size_t rowsDone)>;

struct MailSearchResult {
    // matches[i] != 0: table row i matches. Complete unless cancelled.
    std::vector<char> matches;
    bool cancelled = false;
    // Rows whose file could not be read for the body search, rising. They
    // match only through their list fields.
    std::vector<std::size_t> unreadable;
};

// Matches every row of the table on threads (0: the machine's cores); the
// result never depends on the thread count. An empty text or no field to look
// in matches no row. With body, each mail not already matched by its fields is
// read once; a file that cannot be read neither matches nor stops the search.
MailSearchResult FindMails(const TMailTable& table, const MailQuery& query, const SearchProgress& progress = {},
                           unsigned threads = 0);

struct FolderSearchResult {
    // The matching rows only, in folder order, each as ScanMailFolder gives it
    // (path, Index, texts, date).
    TMailTable table;
    // Entries that could not be read, in folder order; they never match.
    std::vector<std::string> failedEntries;
    bool noMailFiles = false;
    bool cancelled = false;
};

// The same search straight from a folder (mailFolder ends with a separator),
// without a table: each file is read once, whole for a body search, else only
// its head. Progress counts the folder's entries. Throws
// toolkit::FileOpenError when the folder cannot be listed.
FolderSearchResult FindMailsInFolder(const std::string& mailFolder, const MailQuery& query,
                                     const SearchProgress& progress = {}, unsigned threads = 0);
