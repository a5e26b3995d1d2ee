// Whole mails through the attachment reader (first byte even), or a name
// through the file-name maker (odd). Checks that every name is safe to
// create in a folder, that the count found while the body is shown is the
// listed count, and that each attachment writes exactly its listed size.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "attachment_name.h"
#include "fuzz_check.h"
#include "mail_parts.h"
#include "sjis_unicode.h"

namespace {

void CheckSafe(const std::string& sjisName) {
    const std::string name = toolkit::SjisToUtf8(sjisName);
    FUZZ_CHECK(!name.empty() && name.size() <= 150);
    FUZZ_CHECK(name[0] != '.' && name[0] != ' ');
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        FUZZ_CHECK(b >= 0x20 && b != 0x7F && std::strchr("/\\:*?\"<>|", c) == nullptr);
    }
    FUZZ_CHECK(name.find("\u202E") == std::string::npos && name.find("\u200F") == std::string::npos);
    const std::string first = name.substr(0, name.find('.'));
    FUZZ_CHECK(first != "CON" && first != "con" && first != "NUL" && first != "AUX");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1) {
        CheckSafe(AttachmentFileName(input, data[0] >> 1, input.substr(0, 40)));
        return 0;
    }
    const std::optional<std::size_t> count = mailparts::CountAttachments(input);
    try {
        const mailparts::MailAttachments mail{std::string(input)};
        FUZZ_CHECK(count == mail.List().size());
        static const int fd = ::memfd_create("fuzz_mail_parts", 0);
        for (std::size_t i = 0; i < mail.List().size(); ++i) {
            const mailparts::Attachment& a = mail.List()[i];
            FUZZ_CHECK(a.index == i + 1);
            CheckSafe(a.name);
            FUZZ_CHECK(::ftruncate(fd, 0) == 0 && ::lseek(fd, 0, SEEK_SET) == 0);
            FUZZ_CHECK(mail.WriteTo(i, fd) == 0);
            FUZZ_CHECK(static_cast<std::uint64_t>(::lseek(fd, 0, SEEK_CUR)) == a.size);
        }
    } catch (const mailparts::PartsRefused&) {
        FUZZ_CHECK(!count);
    }
    return 0;
}
