/*
 * Turns a mail into its body lines, from a file or from text already in memory. The public
 * functions all go through ForEachLineOfBody, which supplies the no-body line, and differ only in
 * whether they pass lines on, join them or collect them.
 */
#include "mail_body.h"

#include <new>

#include "body_cut.h"
#include "messages.h"
#include "text_file.h"

namespace {

void ForEachLineOfBody(std::string_view text, const std::function<void(std::string_view)>& onLine) {
    MailHeaderFields fields;
    bool any = false;
    ForEachBodyLine(text, fields, [&](std::string_view line) {
        any = true;
        onLine(line);
    });
    if (!any) onLine(messages::NoBody());
}

std::string JoinedBody(std::string_view text) {
    std::string joined;
    // Decoded lines are no longer than the file's, so this is the only
    // allocation for any ordinary body.
    joined.reserve(text.size());
    bool first = true;
    ForEachLineOfBody(text, [&](std::string_view line) {
        // A flag, not joined.empty(): a blank first line leaves joined empty yet still needs its
        // LF, so "" and "a" give "\na".
        if (!first) joined.push_back('\n');
        first = false;
        joined += line;
    });
    return joined;
}

}  // namespace

void ForEachMailBodyLine(const std::string& filePath, const std::function<void(std::string_view)>& onLine) {
    ForEachLineOfBody(toolkit::ReadWholeFile(filePath), onLine);
}

std::string MailBodyText(const std::string& filePath) { return JoinedBody(toolkit::ReadWholeFile(filePath)); }

std::string MailBodyTextOf(std::string_view mailText) { return JoinedBody(mailText); }

std::vector<std::string> MailBodyLines(const std::string& filePath) {
    std::vector<std::string> lines;
    // Copied, because the file's text is gone once ForEachMailBodyLine returns.
    ForEachMailBodyLine(filePath, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}
