#include "get_qib.h"

#include "body_text.h"
#include "mail_header.h"
#include "text_file.h"
#include "text_lines.h"

void TGetQib::Clear() {
    StringList::Clear();
    Subject.clear();
    FromName.clear();
    FromAddress.clear();
    Date = 0;
}

void TGetQib::LoadFromFile(const std::string& path) {
    // The header's lines are all that header-only mode keeps, so the file is
    // read only as far as they are settled.
    LoadFromText(HeaderOnly ? toolkit::ReadFileHead(path) : toolkit::ReadWholeFile(path));
}

void TGetQib::LoadFromText(std::string_view fileText) {
    const std::string_view text = toolkit::TextBeforeNul(fileText);
    MailHeaderFields fields;
    ReadHeaderFields(text, fields);
    Subject = std::move(fields.Subject);
    FromName = std::move(fields.FromName);
    FromAddress = std::move(fields.FromAddress);
    Date = fields.Date;
    if (HeaderOnly) {
        // The header's lines, up to the first empty one.
        std::vector<std::string> header;
        toolkit::LineCursor cursor(text);
        std::string_view line;
        while (cursor.Next(line) && !line.empty()) header.emplace_back(line);
        lines_ = std::move(header);
    } else {
        const std::string body = mailbody::BodyText(fileText);
        lines_.clear();
        if (!body.empty()) toolkit::ForEachLine(body, [this](std::string_view line) { lines_.emplace_back(line); });
    }
}
