#include "mail_parts.h"

#include <gmime/gmime.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "attachment_name.h"
#include "gmime_mail.h"
#include "codex.h"
#include "text_file.h"

namespace mailparts {
namespace {

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string MimeType(GMimeObject* object) {
    GMimeContentType* type = g_mime_object_get_content_type(object);
    if (type == nullptr) return "application/octet-stream";
    char* text = g_mime_content_type_get_mime_type(type);
    std::string result = Lower(text != nullptr ? text : "application/octet-stream");
    g_free(text);
    return result;
}

// GMime gives names as UTF-8; raw ISO-2022-JP escapes pass through it and
// are decoded as in every other header.
std::string SjisOf(const char* utf8) { return utf8 == nullptr ? std::string() : codex::JisToSjis(Utf8NameToSjis(utf8)); }

// The first text/plain and the first text/html of a mail are its body.
struct BodyTexts {
    bool plain = false;
    bool html = false;
};

bool IsBodyText(GMimeObject* object, BodyTexts& seen) {
    GMimeContentDisposition* disposition = g_mime_object_get_content_disposition(object);
    if (disposition != nullptr && g_mime_content_disposition_is_attachment(disposition)) return false;
    if (g_mime_part_get_filename(GMIME_PART(object)) != nullptr) return false;
    GMimeContentType* type = g_mime_object_get_content_type(object);
    bool* taken = nullptr;
    if (type == nullptr || g_mime_content_type_is_type(type, "text", "plain"))
        taken = &seen.plain;
    else if (g_mime_content_type_is_type(type, "text", "html"))
        taken = &seen.html;
    if (taken == nullptr || *taken) return false;
    *taken = true;
    return true;
}

// Forwarded mails inside forwarded mails are opened this deep; deeper ones
// are listed whole. Each level costs a pass over its mail to size it.
constexpr std::size_t kMostNestedMails = 4;

// Calls found(object) for each attachment in the mail's order; false, after
// some calls, when parts are nested too deeply. The walk keeps its own
// stack: the depth of a mail is not the program's stack's.
template <typename Found>
bool ForEachAttachment(GMimeMessage* message, Found&& found) {
    struct Mail {
        BodyTexts seen;
        std::size_t nesting;
    };
    struct Part {
        GMimeObject* object;
        std::size_t mail;
        std::size_t depth;
    };
    std::vector<Mail> mails;
    std::vector<Part> stack;
    const auto enter = [&](GMimeMessage* mail, std::size_t nesting, std::size_t depth) {
        GMimeObject* body = mail != nullptr ? g_mime_message_get_mime_part(mail) : nullptr;
        if (body == nullptr || nesting > kMostNestedMails) return;
        mails.push_back({{}, nesting});
        stack.push_back({body, mails.size() - 1, depth});
    };
    enter(message, 0, 0);
    while (!stack.empty()) {
        const auto [object, mail, depth] = stack.back();
        stack.pop_back();
        if (depth > kMostPartDepth) return false;
        if (GMIME_IS_MULTIPART(object)) {
            GMimeMultipart* multipart = GMIME_MULTIPART(object);
            for (int i = g_mime_multipart_get_count(multipart); i-- > 0;)
                stack.push_back({g_mime_multipart_get_part(multipart, i), mail, depth + 1});
        } else if (GMIME_IS_MESSAGE_PART(object)) {
            found(object);
            enter(g_mime_message_part_get_message(GMIME_MESSAGE_PART(object)), mails[mail].nesting + 1, depth + 1);
        } else if (GMIME_IS_PART(object) && !IsBodyText(object, mails[mail].seen)) {
            found(object);
        }
    }
    return true;
}

// The name the mail gives an attachment, as Shift_JIS; a nested mail
// without one is named after its subject.
std::string GivenName(GMimeObject* object) {
    if (GMIME_IS_PART(object)) return SjisOf(g_mime_part_get_filename(GMIME_PART(object)));
    const char* name = g_mime_object_get_content_disposition_parameter(object, "filename");
    if (name == nullptr) name = g_mime_object_get_content_type_parameter(object, "name");
    if (name != nullptr) return SjisOf(name);
    GMimeMessage* mail = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
    const char* subject = mail != nullptr ? g_mime_message_get_subject(mail) : nullptr;
    const std::string sjis = SjisOf(subject);
    return sjis.empty() ? sjis : sjis + ".eml";
}

// Passes the decoded content to sink(bytes, length) in large pieces, as GMime's
// decoder gives them; returns 0, or the errno sink returned.
template <typename Sink>
int Decode(GMimeObject* object, Sink&& sink) {
    if (GMIME_IS_MESSAGE_PART(object)) {
        // A nested mail, written whole as GMime writes it.
        GMimeMessage* mail = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
        if (mail == nullptr) return 0;
        Owned<GMimeStream> memory(g_mime_stream_mem_new());
        g_mime_object_write_to_stream(GMIME_OBJECT(mail), nullptr, memory.get());
        GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(memory.get()));
        return bytes->len == 0 ? 0 : sink(reinterpret_cast<const char*>(bytes->data), std::size_t{bytes->len});
    }
    GMimeDataWrapper* content = g_mime_part_get_content(GMIME_PART(object));
    GMimeStream* encoded = content != nullptr ? g_mime_data_wrapper_get_stream(content) : nullptr;
    if (encoded == nullptr) return 0;
    if (g_mime_stream_reset(encoded) != 0) return EIO;
    const GMimeContentEncoding encoding = g_mime_data_wrapper_get_encoding(content);
    Owned<GMimeFilter> decoder;
    if (encoding == GMIME_CONTENT_ENCODING_BASE64 || encoding == GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE ||
        encoding == GMIME_CONTENT_ENCODING_UUENCODE)
        decoder.reset(g_mime_filter_basic_new(encoding, FALSE));
    // Pieces of a megabyte: the decoding runs at memory speed and the
    // writes are few, while the decoded bytes are never held whole. A small
    // part gets a piece of its size.
    const gint64 length = g_mime_stream_length(encoded);
    constexpr gint64 kPiece = gint64{1} << 20;
    const auto size = static_cast<std::size_t>(length > 0 && length < kPiece ? length + 1 : kPiece);
    const std::unique_ptr<char[]> piece(new char[size]);
    for (;;) {
        ssize_t n = g_mime_stream_read(encoded, piece.get(), size);
        if (n < 0) {
            if (!g_mime_stream_eos(encoded)) return EIO;
            n = 0;
        }
        char* out = piece.get();
        std::size_t got = static_cast<std::size_t>(n);
        std::size_t prespace = 0;
        if (decoder != nullptr && n > 0)
            g_mime_filter_filter(decoder.get(), piece.get(), got, 0, &out, &got, &prespace);
        else if (decoder != nullptr)
            g_mime_filter_complete(decoder.get(), piece.get(), 0, 0, &out, &got, &prespace);
        if (got > 0)
            if (const int error = sink(out, got); error != 0) return error;
        if (n == 0) return 0;
    }
}

std::uint64_t DecodedSize(GMimeObject* object) {
    std::uint64_t size = 0;
    Decode(object, [&size](const char*, std::size_t length) {
        size += length;
        return 0;
    });
    return size;
}

std::uint64_t RefusalLimit(Refusal refusal) {
    switch (refusal) {
        case Refusal::TooLarge: return kMostMailBytes;
        case Refusal::TooDeep: return kMostPartDepth;
        case Refusal::TooManyParts: return kMostPartStarts;
        case Refusal::None: break;
    }
    return 0;
}

std::string RefusalEnglish(const std::string& fileName, Refusal refusal, std::uint64_t size) {
    const std::string mail = fileName.empty() ? std::string("the mail") : fileName;
    const std::string most = std::to_string(RefusalLimit(refusal));
    if (refusal == Refusal::TooLarge)
        return mail + " is too large to read its attachments (" + std::to_string(size) + " bytes, at most " + most + ")";
    if (refusal == Refusal::TooDeep)
        return mail + " nests its parts too deep to read its attachments (at most " + most + " levels)";
    return mail + " has too many part boundaries to read its attachments (at most " + most + ")";
}

// Reads at most kMostMailBytes + 1 bytes: a file that grows meanwhile is still refused.
std::string ReadBoundedFile(const std::string& path) {
    const int fd = toolkit::OpenRegularFile(path);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) > kMostMailBytes)
        throw PartsRefused(path, Refusal::TooLarge, static_cast<std::uint64_t>(st.st_size));
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)) + 1);
    // Large pages for a large mail: a fiftieth of the page faults, which
    // otherwise cost as much as the decoding.
    const auto start = reinterpret_cast<std::uintptr_t>(bytes.data());
    const std::uintptr_t huge = std::uintptr_t{2} << 20;
    const std::uintptr_t from = (start + huge - 1) & ~(huge - 1);
    const std::uintptr_t to = (start + bytes.capacity()) & ~(huge - 1);
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    bytes.resize(bytes.capacity());
    std::size_t have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (bytes.size() > kMostMailBytes) throw PartsRefused(path, Refusal::TooLarge, have);
            bytes.resize(std::min(bytes.size() * 2 + 4096, kMostMailBytes + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            throw toolkit::ReadError::OfFile(path, std::strerror(errno));
        }
        have += static_cast<std::size_t>(n);
    }
    bytes.resize(have);
    return bytes;
}

}  // namespace

PartsRefused::PartsRefused(const std::string& fileName, Refusal refusal, std::uint64_t size)
    : toolkit::ReadError(RefusalEnglish(fileName, refusal, size)), refusal_(refusal), fileName_(fileName), size_(size) {}

std::uint64_t PartsRefused::limit() const { return RefusalLimit(refusal_); }

Refusal RefusalOf(std::string_view mail) {
    if (mail.size() > kMostMailBytes) return Refusal::TooLarge;
    // GMime compares every line that begins "--" with every open boundary,
    // so their number times the depth is its time.
    std::size_t starts = mail.starts_with("--") ? 1 : 0;
    for (std::size_t at = mail.find("--", 1); at != std::string_view::npos; at = mail.find("--", at + 2)) {
        if ((mail[at - 1] == '\n' || mail[at - 1] == '\r') && ++starts > kMostPartStarts) return Refusal::TooManyParts;
    }
    constexpr std::string_view kMessage = "message";
    for (std::size_t slash = mail.find('/', kMessage.size()); slash != std::string_view::npos;
         slash = mail.find('/', slash + 1)) {
        const std::string_view word = mail.substr(slash - kMessage.size(), kMessage.size());
        const bool isMessage = std::equal(word.begin(), word.end(), kMessage.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == b;
        });
        if (isMessage && ++starts > kMostPartStarts) return Refusal::TooManyParts;
    }
    return Refusal::None;
}

std::optional<std::size_t> CountAttachmentsIn(GMimeMessage* message) {
    std::size_t count = 0;
    if (!ForEachAttachment(message, [&count](GMimeObject*) { ++count; })) return std::nullopt;
    return count;
}

std::optional<std::size_t> CountAttachments(std::string_view mail) {
    if (RefusalOf(mail) != Refusal::None) return std::nullopt;
    const ParsedMail parsed(mail);
    return CountAttachmentsIn(parsed.message());
}

struct MailAttachments::Parts {
    explicit Parts(std::string bytes) : mail(std::move(bytes)), parsed(mail) {}
    std::string mail;
    ParsedMail parsed;
    std::vector<GMimeObject*> objects;  // owned by parsed, one per attachment
};

MailAttachments MailAttachments::FromFile(const std::string& path, Sizes sizes) {
    return MailAttachments(ReadBoundedFile(path), path, sizes);
}

MailAttachments::MailAttachments(std::string mail, const std::string& fileName, Sizes sizes) {
    const Refusal refusal = RefusalOf(mail);
    if (refusal != Refusal::None) throw PartsRefused(fileName, refusal, mail.size());
    const std::size_t size = mail.size();
    parts_ = std::make_unique<Parts>(std::move(mail));
    // Nothing is decoded before the whole structure is known to be within bounds.
    if (!ForEachAttachment(parts_->parsed.message(), [this](GMimeObject* object) { parts_->objects.push_back(object); }))
        throw PartsRefused(fileName, Refusal::TooDeep, size);
    for (GMimeObject* object : parts_->objects) {
        Attachment attachment;
        attachment.index = list_.size() + 1;
        attachment.type = GMIME_IS_MESSAGE_PART(object) ? std::string("message/rfc822") : MimeType(object);
        attachment.name = AttachmentFileName(GivenName(object), attachment.index, attachment.type);
        if (sizes == Sizes::Decoded) attachment.size = DecodedSize(object);
        list_.push_back(std::move(attachment));
    }
}

MailAttachments::~MailAttachments() = default;
MailAttachments::MailAttachments(MailAttachments&&) noexcept = default;
MailAttachments& MailAttachments::operator=(MailAttachments&&) noexcept = default;

int MailAttachments::WriteTo(std::size_t i, int fd) const {
    return Decode(parts_->objects.at(i), [fd](const char* bytes, std::size_t length) {
        while (length > 0) {
            const ssize_t n = ::write(fd, bytes, length);
            if (n < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            bytes += n;
            length -= static_cast<std::size_t>(n);
        }
        return 0;
    });
}

}  // namespace mailparts
