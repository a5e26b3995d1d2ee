#include "raw_text_parts.h"

#include <array>
#include <cstring>

#include "ascii_case.h"
#include "codex.h"
#include "content_fields.h"
#include "mail_parts.h"
#include "text_lines.h"

namespace mailbody {
namespace {

// Deeper nesting is left to the full reading.
constexpr std::size_t kMostDepth = 16;

bool IsWsp(char c) { return c == ' ' || c == '\t'; }

using toolkit::TrimSpacesAndTabs;

// The fields of a header that say what its part is, unfolded.
struct PartFields {
    std::string type;
    std::string encoding;
    bool hasType = false;
    bool hasEncoding = false;
    bool hasDisposition = false;
    std::string* open = nullptr;  // the field that a folded line continues

    // A field's first line; false when the scan is unsure of it.
    bool Start(std::string_view line) {
        open = nullptr;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) return false;
        const std::string_view name = line.substr(0, colon);
        for (const char c : name)
            if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7F) return false;
        const std::string_view value = line.substr(colon + 1);
        if (toolkit::EqualsIgnoringAsciiCase(name, "content-type")) {
            if (hasType) return false;  // which of two wins is the reading's business
            hasType = true;
            type.assign(value);
            open = &type;
        } else if (toolkit::EqualsIgnoringAsciiCase(name, "content-transfer-encoding")) {
            if (hasEncoding) return false;
            hasEncoding = true;
            encoding.assign(value);
            open = &encoding;
        } else if (toolkit::EqualsIgnoringAsciiCase(name, "content-disposition")) {
            hasDisposition = true;
        }
        return true;
    }
    void Continue(std::string_view line) {
        if (open != nullptr) open->append(line);
    }
};

// The top header as the reading sees it (its content fields only); where
// the body starts, or npos when the scan is unsure.
std::size_t ReadTopHeader(std::string_view mail, PartFields& fields) {
    toolkit::LineCursor cursor(mail);
    std::string_view line;
    bool keeping = false;
    while (cursor.Next(line)) {
        if (line.empty()) return AfterEmptyLine(mail, cursor.LineStart());
        if (IsWsp(line.front())) {
            if (keeping) {
                if (line.find('\0') != std::string_view::npos) return std::string_view::npos;
                fields.Continue(line);
            }
            continue;
        }
        keeping = IsContentField(line);
        if (keeping && (line.find('\0') != std::string_view::npos || !fields.Start(line))) return std::string_view::npos;
    }
    return std::string_view::npos;  // no end of the header
}

// A part's header from at; where its content starts, or npos.
std::size_t ReadPartHeader(std::string_view mail, std::size_t at, PartFields& fields) {
    bool first = true;
    while (at < mail.size()) {
        const std::size_t lf = mail.find('\n', at);
        if (lf == std::string_view::npos) return std::string_view::npos;
        std::string_view line = mail.substr(at, lf - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        at = lf + 1;
        if (line.empty()) return at;
        if (line.find('\r') != std::string_view::npos || line.find('\0') != std::string_view::npos)
            return std::string_view::npos;
        if (IsWsp(line.front())) {
            if (first) return std::string_view::npos;
            fields.Continue(line);
        } else if (!fields.Start(line)) {
            return std::string_view::npos;
        }
        first = false;
    }
    return std::string_view::npos;
}

constexpr std::array<bool, 256> MakeTokenChars() {
    std::array<bool, 256> t{};
    for (int b = '!'; b < 0x7F; ++b) t[b] = true;
    for (const char c : std::string_view("()<>@,;:\\\"/[]?=")) t[static_cast<unsigned char>(c)] = false;
    return t;
}
constexpr std::array<bool, 256> kTokenChars = MakeTokenChars();

bool IsTokenChar(char c) { return kTokenChars[static_cast<unsigned char>(c)]; }

// A Content-Type value in its plain form: type/subtype and parameters of
// tokens or quoted strings without escapes.
struct ContentType {
    std::string type, subtype;  // lower case
    std::string boundary, charset, format;
    bool hasBoundary = false, hasCharset = false, hasFormat = false, hasName = false;
};

bool ReadToken(std::string_view s, std::size_t& i, std::string_view& token) {
    const std::size_t start = i;
    while (i < s.size() && IsTokenChar(s[i])) ++i;
    token = s.substr(start, i - start);
    return !token.empty();
}

void SkipWsp(std::string_view s, std::size_t& i) {
    while (i < s.size() && IsWsp(s[i])) ++i;
}

bool ParseContentType(std::string_view value, ContentType& out) {
    std::size_t i = 0;
    std::string_view type, subtype;
    SkipWsp(value, i);
    if (!ReadToken(value, i, type) || i >= value.size() || value[i] != '/') return false;
    ++i;
    if (!ReadToken(value, i, subtype)) return false;
    out.type = toolkit::AsciiLowered(std::string(type));
    out.subtype = toolkit::AsciiLowered(std::string(subtype));
    for (;;) {
        SkipWsp(value, i);
        if (i == value.size()) return true;
        if (value[i] != ';') return false;
        ++i;
        SkipWsp(value, i);
        if (i == value.size() || value[i] == ';') continue;
        std::string_view name, parameter;
        if (!ReadToken(value, i, name)) return false;
        SkipWsp(value, i);
        if (i == value.size() || value[i] != '=') return false;
        ++i;
        SkipWsp(value, i);
        if (i < value.size() && value[i] == '"') {
            const std::size_t close = value.find('"', i + 1);
            if (close == std::string_view::npos) return false;
            parameter = value.substr(i + 1, close - i - 1);
            if (parameter.find('\\') != std::string_view::npos) return false;
            i = close + 1;
        } else if (!ReadToken(value, i, parameter)) {
            return false;
        }
        if (name.find('*') != std::string_view::npos) return false;  // RFC 2231 forms: left to the reading
        const auto take = [&](bool& has, std::string& into) {
            if (has) return false;
            has = true;
            into.assign(parameter);
            return true;
        };
        std::string ignored;
        if (toolkit::EqualsIgnoringAsciiCase(name, "boundary")) {
            if (!take(out.hasBoundary, out.boundary)) return false;
        } else if (toolkit::EqualsIgnoringAsciiCase(name, "charset")) {
            if (!take(out.hasCharset, out.charset)) return false;
        } else if (toolkit::EqualsIgnoringAsciiCase(name, "format")) {
            if (!take(out.hasFormat, out.format)) return false;
        } else if (toolkit::EqualsIgnoringAsciiCase(name, "name")) {
            if (!take(out.hasName, ignored)) return false;
        }
    }
}

bool ParseEncoding(const PartFields& fields, TransferEncoding& out) {
    out = TransferEncoding::None;
    if (!fields.hasEncoding) return true;
    const std::string name = toolkit::AsciiLowered(std::string(TrimSpacesAndTabs(fields.encoding)));
    if (name == "7bit" || name == "8bit" || name == "binary") return true;
    if (name == "base64") {
        out = TransferEncoding::Base64;
        return true;
    }
    if (name == "quoted-printable") {
        out = TransferEncoding::QuotedPrintable;
        return true;
    }
    return false;
}

// One part of the structure, as far as the choice of the body needs it.
struct Node {
    std::size_t parent;  // kNoParent for the top
    bool alternative = false;
    bool plainText = false;  // a plain text part that is no attachment by any sign
    bool html = false;
    bool plainChild = false;  // one of its parts is such a plain text
};
constexpr std::size_t kNoParent = static_cast<std::size_t>(-1);

// An open multipart: its delimiter line "--boundary" and its node.
struct Open {
    std::string delimiter;
    std::size_t node;
};

class Scan {
public:
    Scan(std::string_view mail, std::vector<RawTextPart>& parts) : mail_(mail), parts_(parts) {}

    bool Run() {
        PartFields top;
        const std::size_t body = ReadTopHeader(mail_, top);
        if (body == std::string_view::npos) return false;
        std::size_t leaf = kNoParent;  // the leaf whose content is being passed over
        std::size_t contentStart = body;
        if (!AddPart(top, kNoParent, leaf)) return false;
        std::size_t at = body;
        while (!open_.empty()) {
            std::size_t lineStart, lineEnd;
            bool closing;
            std::size_t which;
            if (!NextBoundary(at, lineStart, lineEnd, closing, which)) return false;
            if (lineStart == std::string_view::npos) break;
            if (leaf != kNoParent) EndLeaf(contentStart, lineStart);
            leaf = kNoParent;
            if (which + 1 != open_.size()) return false;  // an inner multipart left open: left to the reading
            at = lineEnd;
            if (closing) {
                open_.pop_back();
                continue;
            }
            PartFields fields;
            const std::size_t start = ReadPartHeader(mail_, at, fields);
            if (start == std::string_view::npos) return false;
            if (!AddPart(fields, open_.back().node, leaf)) return false;
            contentStart = at = start;
        }
        if (leaf != kNoParent) EndLeaf(contentStart, mail_.size() + 1);
        return HtmlNeverShown();
    }

private:
    // Records a part whose header is read; leaf becomes its node when its
    // content is to be read.
    bool AddPart(const PartFields& fields, std::size_t parent, std::size_t& leaf) {
        ContentType type;
        if (fields.hasType) {
            if (!ParseContentType(fields.type, type)) return false;
        } else {
            type.type = "text";
            type.subtype = "plain";
        }
        TransferEncoding encoding;
        if (!ParseEncoding(fields, encoding)) return false;
        nodes_.push_back({parent});
        Node& node = nodes_.back();
        const std::size_t index = nodes_.size() - 1;
        leaf = kNoParent;
        if (type.type == "multipart") {
            // A digest's parts are messages by default.
            if (!type.hasBoundary || type.boundary.empty() || type.subtype == "digest") return false;
            if (open_.size() >= kMostDepth) return false;
            const std::string delimiter = "--" + type.boundary;
            for (const Open& o : open_)
                if (o.delimiter.starts_with(delimiter) || delimiter.starts_with(o.delimiter)) return false;
            node.alternative = type.subtype == "alternative";
            open_.push_back({delimiter, index});
            return true;
        }
        if (type.type == "message") {
            // A message in a part is read as a mail of its own.
            return type.subtype == "delivery-status" || type.subtype == "disposition-notification";
        }
        if (type.type != "text") return true;
        if (type.subtype == "html") {
            node.html = true;
            return true;
        }
        if (type.subtype != "plain" && type.subtype != "enriched" && type.subtype != "rfc822-headers") return true;
        if (type.hasFormat && toolkit::EqualsIgnoringAsciiCase(TrimSpacesAndTabs(type.format), "flowed")) return false;
        node.plainText = type.subtype == "plain" && !fields.hasDisposition && !type.hasName;
        if (node.plainText && parent != kNoParent) nodes_[parent].plainChild = true;
        RawTextPart part;
        part.encoding = encoding;
        part.charset = type.charset;
        parts_.push_back(std::move(part));
        leaf = index;
        return true;
    }

    // The content of the last text part ends before the line break that
    // comes before end (a boundary line).
    void EndLeaf(std::size_t start, std::size_t end) {
        if (end > mail_.size()) {
            end = mail_.size();
        } else {
            if (end > start && mail_[end - 1] == '\n') --end;
            if (end > start && mail_[end - 1] == '\r') --end;
        }
        parts_.back().content = mail_.substr(start, end - start);
    }

    // The next line from at that is a delimiter of an open multipart:
    // lineStart npos when there is none. False when a line only looks like one.
    bool NextBoundary(std::size_t at, std::size_t& lineStart, std::size_t& lineEnd, bool& closing,
                      std::size_t& which) const {
        const std::size_t n = mail_.size();
        while (at < n) {
            const void* hit = std::memchr(mail_.data() + at, '-', n - at);
            if (hit == nullptr) break;
            const std::size_t dash = static_cast<std::size_t>(static_cast<const char*>(hit) - mail_.data());
            at = dash + 1;
            if ((dash > 0 && mail_[dash - 1] != '\n') || dash + 1 >= n || mail_[dash + 1] != '-') continue;
            std::size_t lf = mail_.find('\n', dash);
            const std::size_t next = lf == std::string_view::npos ? n : lf + 1;
            std::string_view line = mail_.substr(dash, (lf == std::string_view::npos ? n : lf) - dash);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            for (std::size_t k = open_.size(); k-- > 0;) {
                const std::string& delimiter = open_[k].delimiter;
                if (!line.starts_with(delimiter)) continue;
                std::string_view rest = line.substr(delimiter.size());
                closing = rest.starts_with("--");
                if (closing) rest.remove_prefix(2);
                if (!TrimSpacesAndTabs(rest).empty()) return false;
                lineStart = dash;
                lineEnd = next;
                which = k;
                return true;
            }
            at = dash + 2;
        }
        lineStart = std::string_view::npos;
        return true;
    }

    // Whether every HTML part lies under an alternative that has a plain
    // text, which the reader shows instead.
    bool HtmlNeverShown() const {
        for (const Node& node : nodes_) {
            if (!node.html) continue;
            bool hidden = false;
            for (std::size_t a = node.parent; a != kNoParent && !hidden; a = nodes_[a].parent)
                hidden = nodes_[a].alternative && nodes_[a].plainChild;
            if (!hidden) return false;
        }
        return true;
    }

    std::string_view mail_;
    std::vector<RawTextPart>& parts_;
    std::vector<Node> nodes_;
    std::vector<Open> open_;
};

constexpr std::array<unsigned char, 256> kBase64Values = codex::Base64Values();

bool AppendBase64(std::string_view text, std::string& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    const std::size_t begin = out.size();
    out.resize(begin + n / 4 * 3 + 3);
    char* o = out.data() + begin;
    std::uint32_t quantum = 0;
    int have = 0, padding = 0;
    std::size_t i = 0;
    while (i < n) {
        if (have == 0 && padding == 0) {
            // Whole quanta of four letters, the most of any line, at once.
            for (; n - i >= 4; i += 4) {
                const unsigned v0 = kBase64Values[p[i]], v1 = kBase64Values[p[i + 1]], v2 = kBase64Values[p[i + 2]],
                               v3 = kBase64Values[p[i + 3]];
                if ((v0 | v1 | v2 | v3) >= 64) break;
                const std::uint32_t q = v0 << 18 | v1 << 12 | v2 << 6 | v3;
                o[0] = static_cast<char>(q >> 16);
                o[1] = static_cast<char>(q >> 8);
                o[2] = static_cast<char>(q);
                o += 3;
            }
            if (i == n) break;
        }
        const unsigned char c = p[i++];
        const unsigned v = kBase64Values[c];
        if (c == '=') {
            ++padding;
            quantum <<= 6;
        } else if (v == 0xFF) {
            continue;  // no letter: skipped
        } else {
            if (padding > 0) return false;  // text after the padding
            quantum = quantum << 6 | v;
        }
        if (++have == 4) {
            o[0] = static_cast<char>(quantum >> 16);
            o[1] = static_cast<char>(quantum >> 8);
            o[2] = static_cast<char>(quantum);
            o += 3;
            have = 0;
            quantum = 0;
        }
    }
    if (have != 0 || padding > 2) return false;
    o -= padding;
    out.resize(static_cast<std::size_t>(o - out.data()));
    return true;
}

// Hex digits' values, 0xFF for other bytes.
constexpr std::array<unsigned char, 256> MakeHexValues() {
    std::array<unsigned char, 256> v{};
    for (auto& x : v) x = 0xFF;
    for (int i = 0; i < 10; ++i) v['0' + i] = static_cast<unsigned char>(i);
    for (int i = 0; i < 6; ++i) {
        v['A' + i] = static_cast<unsigned char>(10 + i);
        v['a' + i] = static_cast<unsigned char>(10 + i);
    }
    return v;
}
constexpr std::array<unsigned char, 256> kHexValues = MakeHexValues();

// Quoted-printable as the reading decodes it: "=XY" of two hex digits is a
// byte, "=" before a line break joins the lines, any other "=XY" stays as it
// is, and a "=" or "=X" cut off by the end is dropped. No trailing white
// space is taken off.
void AppendQuotedPrintable(std::string_view text, std::string& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    const std::size_t begin = out.size();
    out.resize(begin + n);  // never longer than the text
    auto* o = reinterpret_cast<unsigned char*>(out.data() + begin);
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c != '=') {
            *o++ = c;
            ++i;
            continue;
        }
        if (n - i < 3) break;  // "=" or "=X" at the end gives nothing
        const unsigned char a = p[i + 1], b = p[i + 2];
        const unsigned high = kHexValues[a], low = kHexValues[b];
        if (high < 16 && low < 16) {
            *o++ = static_cast<unsigned char>(high << 4 | low);
            i += 3;
        } else if (a == '\n') {
            i += 2;
        } else {
            if (!(a == '\r' && b == '\n')) {
                o[0] = '=';
                o[1] = a;
                o[2] = b;
                o += 3;
            }
            i += 3;
        }
    }
    out.resize(static_cast<std::size_t>(reinterpret_cast<char*>(o) - out.data()));
}

}  // namespace

bool ScanTextParts(std::string_view mail, std::vector<RawTextPart>& parts) {
    parts.clear();
    // Only a mail with this many bytes can have more starts of parts than the reading takes on.
    if (mail.size() >= 3 * mailparts::kMostPartStarts && mailparts::RefusalOf(mail) != mailparts::Refusal::None)
        return false;
    Scan scan(mail, parts);
    return scan.Run();
}

bool AppendTransferDecoded(const RawTextPart& part, std::string& out) {
    switch (part.encoding) {
        case TransferEncoding::None: out.append(part.content); return true;
        case TransferEncoding::QuotedPrintable: AppendQuotedPrintable(part.content, out); return true;
        case TransferEncoding::Base64: return AppendBase64(part.content, out);
    }
    return false;
}

}  // namespace mailbody
