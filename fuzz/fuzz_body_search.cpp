// The body search against decoding every body line and searching each: the
// quick look at the raw bytes must never rule out a body that holds the text.
// The input's first line is the search text, the rest is the mail file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "body_cut.h"
#include "fuzz_check.h"
#include "mail_search.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\n');
    if (cut == std::string_view::npos || cut > 8) return 0;
    const std::string query(input.substr(0, cut));
    const std::string_view mail = input.substr(cut + 1);

    // The plain search: every line decoded, joined by line feeds and searched
    // at once, or one by one for a text with a line feed.
    const TextMatcher matcher(query);
    bool perLine = false;
    std::string joined;
    MailHeaderFields fields;
    ForEachBodyLine(mail, fields, [&](std::string_view line) {
        perLine = perLine || matcher.Matches(line);
        joined.append(line) += '\n';
    });
    const bool plain = matcher.HoldsLineFeed() ? perLine : matcher.Matches(joined);
    BodyBuffers buffers;
    FUZZ_CHECK(BodyMatches(matcher, RawBodyFilter(query), mail, buffers) == plain);
    return 0;
}
