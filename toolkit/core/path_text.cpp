#include "path_text.h"

#include <string_view>

#include "uni2sj.h"

namespace toolkit {

std::string SjisFromPath(const std::filesystem::path& path) {
    // The system's own bytes where it has them (UTF-8 on the systems we build for).
    const std::u8string utf8 = path.u8string();
    return uni2sj::Utf8Lossless(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

}  // namespace toolkit
