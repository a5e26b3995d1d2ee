// A mail parsed by GMime over bytes that outlive it. Only the files of the
// MIME reading include this header; nothing outside mailfile sees GMime.
#pragma once

#include <gmime/gmime.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

namespace mailparts {

struct Unref {
    void operator()(gpointer object) const {
        if (object != nullptr) g_object_unref(object);
    }
};
template <typename T>
using Owned = std::unique_ptr<T, Unref>;

// Parts nested deeper than this are beyond any mail program's (GMime itself
// stops nesting somewhat deeper and takes the rest as content).
inline constexpr std::size_t kMostPartDepth = 64;

// GMime set up once for the process, with its parser's options.
GMimeParserOptions* ParserOptions();

// GMime reads the bytes in place, and each part's content is a view of them,
// never a copy.
class ParsedMail {
public:
    explicit ParsedMail(std::string_view bytes);
    ~ParsedMail();
    ParsedMail(const ParsedMail&) = delete;
    ParsedMail& operator=(const ParsedMail&) = delete;

    GMimeMessage* message() const { return message_.get(); }

private:
    GByteArray* array_;
    Owned<GMimeStream> stream_;
    Owned<GMimeMessage> message_;
};

// The number of attachments of a parsed mail, as CountAttachments counts
// them; nullopt when its parts are nested too deeply.
std::optional<std::size_t> CountAttachmentsIn(GMimeMessage* message);

}  // namespace mailparts
