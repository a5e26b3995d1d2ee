#include "plain_body.h"

#include <string>

#include "ascii_case.h"
#include "text_lines.h"

namespace {

// The value of a field whose name is key (lower case, with its colon), or
// false when the line is another field's.
bool FieldValue(std::string_view line, std::string_view key, std::string_view& value) {
    if (!toolkit::StartsWithIgnoringAsciiCase(line, key)) return false;
    value = line.substr(key.size());
    return true;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Charsets in which 7-bit bytes without escapes are ASCII text.
bool KeepsAscii(std::string_view charset) {
    charset = Trimmed(charset);
    if (!charset.empty() && charset.front() == '"') charset.remove_prefix(1);
    if (!charset.empty() && charset.back() == '"') charset.remove_suffix(1);
    const std::string name = toolkit::AsciiLowered(std::string(charset));
    return name.empty() || name == "us-ascii" || name == "iso-2022-jp" || name == "shift_jis" || name == "shift-jis" ||
           name == "cp932" || name == "windows-31j" || name == "x-sjis" || name == "sjis" || name == "euc-jp" ||
           name == "utf-8" || name.starts_with("iso-8859-") || name.starts_with("windows-125");
}

// Whether a Content-Type value is plain text in such a charset, not flowed.
bool PlainType(std::string_view value) {
    const std::string lowered = toolkit::AsciiLowered(std::string(value));
    std::string_view rest = lowered;
    const std::size_t semi = rest.find(';');
    const std::string_view type = Trimmed(rest.substr(0, semi));
    if (type != "text/plain") return false;
    if (semi == std::string_view::npos) return true;
    rest.remove_prefix(semi + 1);
    // Parameters: name=value; quoted values hold no ';' in the forms we take.
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        const std::string_view parameter = Trimmed(rest.substr(0, end));
        const std::size_t eq = parameter.find('=');
        const std::string_view name = Trimmed(parameter.substr(0, eq));
        const std::string_view v = eq == std::string_view::npos ? std::string_view() : Trimmed(parameter.substr(eq + 1));
        if (name == "charset" && !KeepsAscii(v)) return false;
        if (name == "format" && v.find("flowed") != std::string_view::npos) return false;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return true;
}

bool PlainEncoding(std::string_view value) {
    const std::string name = toolkit::AsciiLowered(std::string(Trimmed(value)));
    return name.empty() || name == "7bit" || name == "8bit" || name == "binary";
}

}  // namespace

std::optional<std::size_t> PlainBodyStart(std::string_view text) {
    toolkit::LineCursor cursor(text);
    std::string_view line;
    std::string type, encoding;
    std::string* open = nullptr;  // the field that a folded line continues
    while (cursor.Next(line)) {
        if (line.empty()) {
            if (!PlainType(type) || !PlainEncoding(encoding)) return std::nullopt;
            std::size_t start = cursor.LineStart();
            // Past the empty line's break.
            if (start < text.size() && text[start] == '\r') ++start;
            if (start < text.size() && text[start] == '\n') ++start;
            return start;
        }
        std::string_view value;
        if (line.front() == ' ' || line.front() == '\t') {
            if (open != nullptr) open->append(line);
        } else if (FieldValue(line, "content-type:", value)) {
            type.assign(value);
            open = &type;
        } else if (FieldValue(line, "content-transfer-encoding:", value)) {
            encoding.assign(value);
            open = &encoding;
        } else {
            open = nullptr;
        }
    }
    return std::nullopt;  // no body at all
}
