#include "mail_header.h"

#include <algorithm>

#include "ascii_case.h"
#include "header_words.h"
#include "mail_date.h"
#include "sender.h"
#include "text_file.h"
#include "text_lines.h"

namespace {

enum class Field { Other, From, Date, Subject, Count };

// The field a line starts, and where its value begins (after the colon):
// the name in any case, white space allowed before the colon.
Field FieldOf(std::string_view line, std::size_t& valueStart) {
    if (line.empty()) return Field::Other;
    Field field;
    std::string_view name;
    switch (line.front()) {
        case 'F':
        case 'f': field = Field::From, name = "from"; break;
        case 'D':
        case 'd': field = Field::Date, name = "date"; break;
        case 'S':
        case 's': field = Field::Subject, name = "subject"; break;
        default: return Field::Other;
    }
    if (!toolkit::StartsWithIgnoringAsciiCase(line, name)) return Field::Other;
    std::size_t i = name.size();
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size() || line[i] != ':') return Field::Other;
    valueStart = i + 1;
    return field;
}

void ReadField(Field field, std::string_view value, MailHeaderFields& fields) {
    switch (field) {
        case Field::From: ReadSender(value, fields.FromName, fields.FromAddress); break;
        case Field::Date: fields.Date = ParseMailDate(value); break;
        case Field::Subject:
            fields.Subject.clear();
            headerwords::AppendText(value, fields.Subject);
            break;
        case Field::Other:
        case Field::Count: break;
    }
}

}  // namespace

void ReadHeaderFields(std::string_view fileText, MailHeaderFields& fields) {
    fields.Subject.clear();
    fields.FromName.clear();
    fields.FromAddress.clear();
    fields.Date = 0;
    // Where the last field of each kind lies in the text, its continuation
    // lines included; each is read once, at the end.
    struct Span {
        const char* begin = nullptr;
        const char* end = nullptr;
        bool folded = false;
    };
    Span spans[static_cast<int>(Field::Count)];
    Span* current = nullptr;  // the field that continuation lines extend
    const std::string_view text = toolkit::TextBeforeNul(fileText);
    toolkit::LineCursor cursor(text);
    std::string_view line;
    while (cursor.Next(line) && !line.empty()) {
        if (line.front() == ' ' || line.front() == '\t') {
            if (current != nullptr) {
                current->end = line.data() + line.size();
                current->folded = true;
            }
            continue;
        }
        std::size_t valueStart = 0;
        const Field field = FieldOf(line, valueStart);
        if (field == Field::Other) {
            current = nullptr;
            continue;
        }
        current = &spans[static_cast<int>(field)];
        current->begin = line.data() + valueStart;
        current->end = line.data() + line.size();
        current->folded = false;
    }
    // Unfolded: the line breaks inside a span go, the white space after them stays.
    thread_local std::string unfolded;
    for (int f = 1; f < static_cast<int>(Field::Count); ++f) {
        const Span& span = spans[f];
        if (span.begin == nullptr) continue;
        std::string_view value(span.begin, static_cast<std::size_t>(span.end - span.begin));
        if (span.folded) {
            unfolded.clear();
            for (char c : value)
                if (c != '\r' && c != '\n') unfolded.push_back(c);
            value = unfolded;
        }
        ReadField(static_cast<Field>(f), value, fields);
    }
    // A tab that folding or the writer left is shown as the space it stands
    // for: the list's columns and qibtool's tab-separated rows stay whole.
    std::replace(fields.Subject.begin(), fields.Subject.end(), '\t', ' ');
    std::replace(fields.FromName.begin(), fields.FromName.end(), '\t', ' ');
}
