#include "mail_header.h"

#include "ascii_case.h"
#include "mail_date.h"
#include "mail_decoding.h"
#include "text_file.h"
#include "text_lines.h"

namespace {

bool StartsWithKey(std::string_view line, std::string_view key) { return toolkit::StartsWithIgnoringAsciiCase(line, key); }

// What follows the first n bytes of the line (the key and its colon).
std::string_view After(std::string_view line, std::size_t n) { return line.size() > n ? line.substr(n) : std::string_view(); }

void ReadSenderLine(std::string_view line, MailHeaderFields& fields) {
    std::string_view quoted;
    const std::size_t open = line.find('"');
    if (open != std::string_view::npos) {
        const std::size_t close = line.find('"', open + 1);
        if (close != std::string_view::npos) quoted = line.substr(open, close - open + 1);
    }
    const std::string name = DecodeHeaderText(quoted);
    if (name.empty())
        fields.FromName = "No Name";
    else if (name.front() == '"' && name.back() == '"')
        fields.FromName.assign(name.size() >= 2 ? std::string_view(name).substr(1, name.size() - 2) : std::string_view());
    else
        fields.FromName = name;

    fields.FromAddress.clear();
    const std::size_t lt = line.find('<');
    if (lt != std::string_view::npos) {
        const std::size_t gt = line.find('>', lt + 1);
        if (gt != std::string_view::npos) fields.FromAddress.assign(line.substr(lt + 1, gt - lt - 1));
    }
}

}  // namespace

void ReadHeaderLine(std::string_view line, MailHeaderFields& fields) {
    if (StartsWithKey(line, "from")) {
        ReadSenderLine(line, fields);
    } else if (StartsWithKey(line, "date")) {
        fields.Date = ParseMailDate(After(line, 5));
    } else if (StartsWithKey(line, "subject")) {
        fields.Subject = DecodeHeaderText(After(line, 8));
    } else {
        ReadEncodingLine(line, fields.EncodingLetter);
    }
}

void ReadEncodingLine(std::string_view line, char& encodingLetter) {
    if (!StartsWithKey(line, "content-transfer-encoding:")) return;
    const std::string lowered = toolkit::AsciiLowered(std::string(line));
    if (lowered.find("quoted-printable") != std::string::npos)
        encodingLetter = 'Q';
    else if (lowered.find("base64") != std::string::npos)
        encodingLetter = 'B';
}

void ReadHeaderFields(std::string_view fileText, MailHeaderFields& fields) {
    fields.Subject.clear();
    fields.FromName.clear();
    fields.FromAddress.clear();
    fields.Date = 0;
    fields.EncodingLetter = 'A';
    // Lines split as a file's are, up to the first empty one.
    toolkit::LineCursor cursor(toolkit::TextBeforeNul(fileText));
    std::string_view line;
    while (cursor.Next(line) && !line.empty()) ReadHeaderLine(line, fields);
}
