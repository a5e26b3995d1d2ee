// The files a mail carries, read with GMime behind this interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "errors.h"

namespace mailparts {

// Mails beyond these are not handed to the MIME reader: a larger file, or
// one with more lines that could start a part (lines beginning "--", and
// the word "message/" that a nested mail's type needs), would cost time or
// memory without end.
inline constexpr std::size_t kMostMailBytes = std::size_t{256} << 20;
inline constexpr std::size_t kMostPartStarts = 10'000;

// Why a mail's parts are not read. TooDeep (parts nested more than 64
// deep) is found only once the mail is parsed.
enum class Refusal { None, TooLarge, TooManyParts, TooDeep };
Refusal RefusalOf(std::string_view mail);

// A mail whose parts are not read: which mail (empty: one in memory), why,
// and its size.
class PartsRefused : public toolkit::ReadError {
public:
    PartsRefused(const std::string& fileName, Refusal refusal, std::uint64_t size);
    Refusal refusal() const { return refusal_; }
    const std::string& mailName() const { return fileName_; }
    std::uint64_t size() const { return size_; }
    // The limit the mail passed: bytes, levels of nesting or part boundaries.
    std::uint64_t limit() const;

private:
    Refusal refusal_;
    std::string fileName_;
    std::uint64_t size_;
};

struct Attachment {
    std::size_t index = 0;   // 1, 2, ... in the mail's order
    std::string name;        // Shift_JIS, safe as a file name
    std::string type;        // "application/pdf", in lower case
    std::uint64_t size = 0;  // of the decoded bytes; 0 when sizes were skipped
};

// The number of attachments of a mail already in memory, found without
// decoding them; nullopt when the mail is refused.
std::optional<std::size_t> CountAttachments(std::string_view mail);

// A mail's attachments: a leaf part that is meant as one (disposition
// "attachment") or has a file name, every other leaf part but the first
// text/plain and text/html of its mail, and a nested mail (message/rfc822)
// together with its own attachments.
class MailAttachments {
public:
    // Sizes cost a decoding of every attachment; saving alone does without.
    enum class Sizes { Decoded, Skipped };
    // Reads the file. Throws toolkit::FileOpenError, toolkit::ReadError, PartsRefused.
    static MailAttachments FromFile(const std::string& path, Sizes sizes = Sizes::Decoded);
    // The mail's bytes; fileName names it in errors. Throws PartsRefused.
    explicit MailAttachments(std::string mail, const std::string& fileName = {}, Sizes sizes = Sizes::Decoded);
    ~MailAttachments();
    MailAttachments(MailAttachments&&) noexcept;
    MailAttachments& operator=(MailAttachments&&) noexcept;

    const std::vector<Attachment>& List() const { return list_; }
    // Writes the decoded bytes of List()[i] to fd as they are decoded, never
    // holding them whole. Returns 0, or the errno of the write that failed.
    int WriteTo(std::size_t i, int fd) const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    std::vector<Attachment> list_;
};

}  // namespace mailparts
