/*
 * Turns a mail, given as a path or as text, into its shown body, whole or line by line; every
 * route passes through ShownBody, so all agree on the no-body line.
 */
#include "mail_body.h"

#include "body_text.h"
#include "messages.h"
#include "text_file.h"
#include "text_lines.h"

namespace {

// The body as the view shows it: the no-body line when the mail holds no
// text to read.
std::string ShownBody(std::string_view mailText) {
    std::string body = mailbody::BodyText(mailText);
    if (body.empty()) body = messages::NoBody();
    return body;
}

}  // namespace

void ForEachMailBodyLine(const std::string& filePath, const std::function<void(std::string_view)>& onLine) {
    // The raw file text is a temporary freed after this statement; only body stays while onLine
    // runs.
    const std::string body = ShownBody(toolkit::ReadWholeFile(filePath));
    toolkit::ForEachLine(body, [&](std::string_view line) { onLine(line); });
}

std::string MailBodyText(const std::string& filePath) { return ShownBody(toolkit::ReadWholeFile(filePath)); }

std::string MailBodyTextOf(std::string_view mailText) { return ShownBody(mailText); }

std::vector<std::string> MailBodyLines(const std::string& filePath) {
    std::vector<std::string> lines;
    // Each line is copied, since the body it came from is gone when the call returns.
    ForEachMailBodyLine(filePath, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}
