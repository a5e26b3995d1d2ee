#include "get_qib.h"

#include "body_cut.h"
#include "mail_decoding.h"
#include "text_file.h"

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
    if (HeaderOnly)
        SetText(toolkit::ReadFileHead(path));
    else
        StringList::LoadFromFile(path);
    ExtractMessage();
}

void TGetQib::LoadFromText(std::string_view text) {
    SetText(text);
    ExtractMessage();
}

void TGetQib::ExtractMessage() {
    // The header's values are read into the reader's own fields, which keep
    // what earlier lines set.
    MailHeaderFields fields{std::move(Subject), std::move(FromName), std::move(FromAddress), Date, 'A'};
    const auto keepFields = [&] {
        Subject = std::move(fields.Subject);
        FromName = std::move(fields.FromName);
        FromAddress = std::move(fields.FromAddress);
        Date = fields.Date;
    };
    BodyStartFinder finder;
    std::size_t bodyStart = 0;  // lines before it are cut off before the second pass
    const std::size_t n = lines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& line = lines_[i];
        if (HeaderOnly && line.empty()) {
            lines_.resize(i);
            keepFields();
            return;
        }
        if (finder.IsBodyStart(line, fields)) {
            bodyStart = i;
            break;
        }
    }
    keepFields();
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(bodyStart));

    for (std::size_t k = 0; k < lines_.size(); ++k) {
        const std::string& line = lines_[k];
        if (EndsBody(line)) {
            lines_.resize(k);
            break;
        }
        lines_[k] = DecodeBodyLine(fields.EncodingLetter, line);
    }
}
