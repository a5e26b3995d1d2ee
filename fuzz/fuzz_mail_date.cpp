// Date header values under a clock picked by the first two bytes, anywhere
// from year 1 to 9999. Checks that the parse never leaves the representable
// days: the result is 0 or a date-time that decodes to a real date.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "clock.h"
#include "date_time.h"
#include "fuzz_check.h"
#include "mail_date.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const unsigned pick = static_cast<unsigned>(data[0]) << 8 | data[1];
    const double firstDay = -693593;
    const double lastDay = 2958465;
    toolkit::ScopedClockOverride clock(firstDay + (lastDay - firstDay) * pick / 65535.0);
    const std::string_view value(reinterpret_cast<const char*>(data + 2), size - 2);

    const double dt = ParseMailDate(value);
    FUZZ_CHECK(std::isfinite(dt));
    FUZZ_CHECK(dt == 0 || toolkit::IsValidDateTime(dt));
    if (dt != 0) {
        int year = 0, month = 0, day = 0;
        toolkit::DecodeDate(dt, year, month, day);
        FUZZ_CHECK(toolkit::IsValidDate(year, month, day));
        const std::string text = toolkit::FormatDateTime("yyyy/mm/dd hh:nn:ss", dt);
        FUZZ_CHECK(text.size() == 19);
    }
    return 0;
}
