// The body search against decoding the whole body and searching it: the
// quick look at the raw bytes must never rule out a body that holds the text.
// The input's first line is the search text, the rest is the mail file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "body_text.h"
#include "fuzz_check.h"
#include "mail_search.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\n');
    if (cut == std::string_view::npos || cut > 8) return 0;
    const std::string query(input.substr(0, cut));
    const std::string_view mail = input.substr(cut + 1);

    // The plain search: the body as the view shows it, searched at once; a
    // text with a line feed matches no line.
    const TextMatcher matcher(query);
    const bool plain = !matcher.HoldsLineFeed() && matcher.Matches(mailbody::BodyText(mail));
    BodyBuffers buffers;
    FUZZ_CHECK(BodyMatches(matcher, RawBodyFilter(query), mail, buffers) == plain);
    return 0;
}
