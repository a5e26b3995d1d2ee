#include "font_config_warm_up.h"

#include <system_error>

#ifdef QIB_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace toolkit {

FontConfigWarmUp::FontConfigWarmUp() {
#ifdef QIB_HAVE_FONTCONFIG
    try {
        // Qt's font database starts from this same current configuration.
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare: Qt reads the configuration when it needs it.
    }
#endif
}

FontConfigWarmUp::~FontConfigWarmUp() { Wait(); }

void FontConfigWarmUp::Wait() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace toolkit
