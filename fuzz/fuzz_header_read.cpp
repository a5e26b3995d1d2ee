// A header read chunk by chunk, stopping once its lines are settled, against
// the whole text: the header-only reader must see the same lines and fields.
// The first byte sets the chunk size, the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "get_qib.h"
#include "text_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::size_t chunk = 1 + data[0] % 64;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::string head;
    toolkit::HeadEndScan scan;
    while (head.size() < text.size()) {
        head.append(text.substr(head.size(), chunk));
        if (scan.Settled(head)) break;
    }

    TGetQib partial, whole;
    partial.HeaderOnly = whole.HeaderOnly = true;
    partial.LoadFromText(head);
    whole.LoadFromText(text);
    FUZZ_CHECK(partial.Lines() == whole.Lines());
    FUZZ_CHECK(partial.Subject == whole.Subject && partial.FromName == whole.FromName &&
               partial.FromAddress == whole.FromAddress);
    FUZZ_CHECK(partial.Date == whole.Date || (partial.Date != partial.Date && whole.Date != whole.Date));
    return 0;
}
