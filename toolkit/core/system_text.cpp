#include "system_text.h"

#include "uni2sj.h"

namespace toolkit {

std::string SjisFromSystemText(std::string_view text) { return uni2sj::Utf8Lossless(text); }

std::string SjisFromPath(const std::filesystem::path& path) {
    // The system's own bytes where it has them.
    const std::u8string utf8 = path.u8string();
    return SjisFromSystemText(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

}  // namespace toolkit
