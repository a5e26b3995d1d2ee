#include "body_text.h"

#include <vector>

#include "ascii_case.h"
#include "charset_text.h"
#include "content_fields.h"
#include "gmime_mail.h"
#include "html_text.h"
#include "mail_parts.h"
#include "sjis_unicode.h"
#include "text_lines.h"
#include "uni2sj.h"

namespace mailbody {
namespace {

using mailparts::Owned;

bool IsAttachment(GMimeObject* object) {
    GMimeContentDisposition* disposition = g_mime_object_get_content_disposition(object);
    if (disposition != nullptr && g_mime_content_disposition_is_attachment(disposition)) return true;
    return GMIME_IS_PART(object) && g_mime_part_get_filename(GMIME_PART(object)) != nullptr;
}

bool IsType(GMimeObject* object, const char* type, const char* subtype) {
    GMimeContentType* contentType = g_mime_object_get_content_type(object);
    // A part without a type is plain text.
    if (contentType == nullptr) return std::string_view(type) == "text" && std::string_view(subtype) == "plain";
    return g_mime_content_type_is_type(contentType, type, subtype) != 0;
}

// A leaf part a reader shows as text: plain text (or text of a type that
// reads as such) or HTML, not meant as an attachment.
bool IsTextLeaf(GMimeObject* object) {
    if (!GMIME_IS_PART(object) || IsAttachment(object)) return false;
    return IsType(object, "text", "plain") || IsType(object, "text", "html") || IsType(object, "text", "enriched") ||
           IsType(object, "text", "rfc822-headers");
}

// The part whose text the reader shows: in an alternative the plain text
// (at any depth), else its richest other text; elsewhere the first text
// part in order. The walk keeps its own stack.
GMimeObject* BodyPart(GMimeObject* root) {
    struct Step {
        GMimeObject* object;
        std::size_t depth;
    };
    std::vector<Step> stack{{root, 0}};
    GMimeObject* htmlFallback = nullptr;  // an alternative's HTML, kept until its plain text is known missing
    while (!stack.empty()) {
        const Step step = stack.back();
        stack.pop_back();
        GMimeObject* object = step.object;
        if (object == nullptr || step.depth > mailparts::kMostPartDepth) continue;
        if (GMIME_IS_MULTIPART(object)) {
            GMimeMultipart* multipart = GMIME_MULTIPART(object);
            const int count = g_mime_multipart_get_count(multipart);
            if (IsType(object, "multipart", "alternative")) {
                // The plain text wins wherever it lies; the others are looked
                // at after it.
                GMimeObject* plain = nullptr;
                for (int i = 0; i < count && plain == nullptr; ++i) {
                    GMimeObject* child = g_mime_multipart_get_part(multipart, i);
                    if (IsTextLeaf(child) && IsType(child, "text", "plain")) plain = child;
                }
                if (plain != nullptr) return plain;
                for (int i = count; i-- > 0;) stack.push_back({g_mime_multipart_get_part(multipart, i), step.depth + 1});
                continue;
            }
            if (IsType(object, "multipart", "encrypted")) continue;
            for (int i = count; i-- > 0;) stack.push_back({g_mime_multipart_get_part(multipart, i), step.depth + 1});
            continue;
        }
        if (!IsTextLeaf(object)) continue;
        if (IsType(object, "text", "html")) {
            // Plain text that follows in the same walk (an alternative's
            // nested part) is preferred; HTML is the fallback.
            if (htmlFallback == nullptr) htmlFallback = object;
            continue;
        }
        return object;
    }
    return htmlFallback;
}

// The part's content with its transfer encoding undone.
std::string DecodedContent(GMimeObject* object) {
    GMimeDataWrapper* content = g_mime_part_get_content(GMIME_PART(object));
    if (content == nullptr) return {};
    Owned<GMimeStream> memory(g_mime_stream_mem_new());
    g_mime_data_wrapper_write_to_stream(content, memory.get());
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(memory.get()));
    return std::string(reinterpret_cast<const char*>(bytes->data), bytes->len);
}

std::string Parameter(GMimeObject* object, const char* name) {
    const char* value = g_mime_object_get_content_type_parameter(object, name);
    return value != nullptr ? std::string(value) : std::string();
}

// CR LF and a lone CR become LF.
void NormalizeBreaks(std::string& text) {
    std::size_t o = text.find('\r');
    if (o == std::string::npos) return;
    for (std::size_t i = o; i < text.size(); ++i) {
        if (text[i] == '\r') {
            text[o++] = '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            text[o++] = text[i];
        }
    }
    text.resize(o);
}

// format=flowed (RFC 3676): a line that ends in a space goes on in the next
// line of the same quote depth; the space-stuffing is taken off. A signature
// separator "-- " never flows.
std::string Unflowed(std::string_view text, bool deleteSpace) {
    std::string out;
    out.reserve(text.size());
    bool open = false;  // the last line written flows into the next
    std::size_t openDepth = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        std::size_t depth = 0;
        while (depth < line.size() && line[depth] == '>') ++depth;
        std::string_view content = line.substr(depth);
        if (!content.empty() && content.front() == ' ') content.remove_prefix(1);  // stuffing
        const bool signature = content == "-- ";
        const bool flows = !signature && !content.empty() && content.back() == ' ';
        if (open && depth == openDepth) {
            // continues the line already written
        } else {
            if (start > 0) out += '\n';
            out.append(depth, '>');
            if (depth > 0 && !content.empty()) out += ' ';
        }
        if (flows && deleteSpace) content.remove_suffix(1);
        out += content;
        open = flows;
        openDepth = depth;
        if (end == text.size()) break;
        start = end + 1;
    }
    return out;
}

// Trailing line breaks and white space at the end of the text go.
void TrimEnd(std::string& text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\t')) text.pop_back();
}

std::string PartText(GMimeObject* object) {
    const std::string bytes = DecodedContent(object);
    const std::string charsetName = Parameter(object, "charset");
    std::string text;
    if (IsType(object, "text", "html")) {
        // The HTML reader takes UTF-8: HTML that is UTF-8 already goes
        // straight to it, any other through the program's text.
        const std::string name = toolkit::AsciiLowered(charsetName);
        if ((name == "utf-8" || name == "utf8") && charset::IsUtf8(bytes)) {
            text = uni2sj::Utf8Lossless(HtmlToText(bytes));
        } else {
            std::string sjis;
            charset::AppendText(charsetName, bytes, sjis);
            text = uni2sj::Utf8Lossless(HtmlToText(toolkit::SjisToUtf8(sjis)));
        }
        NormalizeBreaks(text);
    } else {
        charset::AppendText(charsetName, bytes, text);
        NormalizeBreaks(text);
        if (toolkit::EqualsIgnoringAsciiCase(Parameter(object, "format"), "flowed"))
            text = Unflowed(text, toolkit::EqualsIgnoringAsciiCase(Parameter(object, "delsp"), "yes"));
    }
    TrimEnd(text);
    return text;
}

// A NUL is no character of any text a mail may hold (text in UTF-16 aside,
// which is decoded by then).
void DropNuls(std::string& text) { std::erase(text, '\0'); }

// The mail with only the header fields that say what its body is: GMime
// makes objects of every field it reads, and a mail of today carries dozens
// (Received, DKIM-Signature, ...) that the body does not need. Empty when
// the mail has no end of its header.
std::string WithContentFieldsOnly(std::string_view mail) {
    toolkit::LineCursor cursor(mail);
    std::string_view line;
    std::string kept;
    bool keeping = false;  // the field that folded lines continue is kept
    while (cursor.Next(line)) {
        if (line.empty()) {
            kept += "\r\n";
            kept.append(mail.substr(AfterEmptyLine(mail, cursor.LineStart())));
            return kept;
        }
        if (line.front() != ' ' && line.front() != '\t') keeping = IsContentField(line);
        if (keeping) {
            kept.append(line);
            kept += "\r\n";
        }
    }
    return {};
}

// The body, and with attachments the number of the mail's attachments
// (nullopt when the mail is beyond what the MIME reader takes on).
std::string BodyOf(std::string_view mail, std::optional<std::size_t>* attachments) {
    if (attachments != nullptr) *attachments = std::nullopt;
    if (mailparts::RefusalOf(mail) != mailparts::Refusal::None) {
        // Beyond what the MIME reader takes on: what follows the header,
        // read as one text.
        std::size_t start = mail.find("\n\n");
        const std::size_t crlf = mail.find("\r\n\r\n");
        if (crlf != std::string_view::npos && (start == std::string_view::npos || crlf < start)) start = crlf + 2;
        std::string text;
        if (start != std::string_view::npos) charset::AppendText({}, mail.substr(start + 2), text);
        NormalizeBreaks(text);
        TrimEnd(text);
        return text;
    }
    const std::string lighter = WithContentFieldsOnly(mail);
    const mailparts::ParsedMail parsed(lighter.empty() ? mail : std::string_view(lighter));
    GMimeMessage* message = parsed.message();
    if (message == nullptr) return {};
    if (attachments != nullptr) *attachments = mailparts::CountAttachmentsIn(message);
    GMimeObject* part = BodyPart(g_mime_message_get_mime_part(message));
    return part != nullptr ? PartText(part) : std::string();
}

}  // namespace

std::string BodyText(std::string_view mail) {
    std::string text = BodyOf(mail, nullptr);
    DropNuls(text);
    return text;
}

std::string BodyTextAndAttachments(std::string_view mail, std::optional<std::size_t>& attachments) {
    std::string text = BodyOf(mail, &attachments);
    DropNuls(text);
    return text;
}

}  // namespace mailbody
