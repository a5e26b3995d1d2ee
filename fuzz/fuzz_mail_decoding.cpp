// Mail text cut into lines and decoded as header values (the first byte is
// not read). Checks that ForEachLine keeps every byte but the line breaks,
// and that header values without "=?" read as their bytes are guessed. Each line is a From value too: the sender has a name, and
// buffers reused from line to line give what fresh ones give.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "charset_text.h"
#include "fuzz_check.h"
#include "header_words.h"
#include "sender.h"
#include "text_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::size_t breakBytes = 0;
    for (char c : text) breakBytes += c == '\r' || c == '\n';
    std::size_t lineBytes = 0;
    static std::string reusedName, reusedAddress;  // still hold the previous line's
    const char* last = text.data();
    toolkit::ForEachLine(text, [&](std::string_view line) {
        FUZZ_CHECK(line.data() >= last && line.data() + line.size() <= text.data() + text.size());
        last = line.data() + line.size();
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string_view::npos);
        lineBytes += line.size();

        const std::string header = headerwords::Text(line);
        if (line.find("=?") == std::string_view::npos) FUZZ_CHECK(header == charset::Text("", line));

        std::string name, address;
        ReadSender(line, name, address);
        FUZZ_CHECK(!name.empty());
        ReadSender(line, reusedName, reusedAddress);
        FUZZ_CHECK(reusedName == name && reusedAddress == address);
    });
    FUZZ_CHECK(lineBytes + breakBytes == text.size());
    return 0;
}
