// Whole mail texts through the reader, in header-only and full mode (first
// byte), along the same path a loaded file takes. Checks that the date is 0 or
// a valid date-time, that header-only stops before the first empty line, and
// that a reused reader gives what a fresh one gives; that the scan's header
// reading and the body view's text give the reader's fields and lines.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "body_text.h"
#include "date_time.h"
#include "fuzz_check.h"
#include "get_qib.h"
#include "mail_header.h"
#include "text_file.h"
#include "text_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool headerOnly = data[0] & 1;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    static TGetQib reused;  // still holds the previous input's fields
    TGetQib fresh;
    for (TGetQib* reader : {&reused, &fresh}) {
        reader->HeaderOnly = headerOnly;
        reader->LoadFromText(text);
    }
    FUZZ_CHECK(reused.Lines() == fresh.Lines());
    FUZZ_CHECK(reused.Subject == fresh.Subject);
    FUZZ_CHECK(reused.FromName == fresh.FromName);
    FUZZ_CHECK(reused.FromAddress == fresh.FromAddress);
    FUZZ_CHECK(reused.Date == fresh.Date);
    FUZZ_CHECK(fresh.Date == 0 || toolkit::IsValidDateTime(fresh.Date));

    MailHeaderFields fields;
    ReadHeaderFields(text, fields);
    if (!headerOnly) {
        std::size_t k = 0;
        toolkit::ForEachLine(mailbody::BodyText(text), [&](std::string_view line) {
            FUZZ_CHECK(k < fresh.Lines().size() && fresh.Lines()[k] == line);
            ++k;
        });
        FUZZ_CHECK(k == fresh.Lines().size());
    }
    FUZZ_CHECK(fields.Subject == fresh.Subject && fields.FromName == fresh.FromName &&
               fields.FromAddress == fresh.FromAddress && fields.Date == fresh.Date);

    if (headerOnly) {
        std::size_t lines = 0, firstEmpty = std::string_view::npos;
        toolkit::ForEachLine(toolkit::TextBeforeNul(text), [&](std::string_view line) {
            if (line.empty() && firstEmpty == std::string_view::npos) firstEmpty = lines;
            ++lines;
        });
        if (firstEmpty != std::string_view::npos) FUZZ_CHECK(static_cast<std::size_t>(fresh.Count()) == firstEmpty);
        else FUZZ_CHECK(static_cast<std::size_t>(fresh.Count()) <= lines);
    }
    return 0;
}
