/*
 * Gives the local time as a double that counts in days, or a fixed value while an override is
 * alive. The override is held in two plain globals that Now reads first. Each override saves both
 * and puts them back when it ends, so overrides must end in the reverse order of their making.
 */
#include "clock.h"

#include <chrono>
#include <ctime>

#include "date_time.h"

namespace toolkit {

namespace {

bool overridden = false;
double fixedNow = 0.0;

bool LocalTime(std::time_t t, std::tm& local) {
#ifdef _WIN32
    return localtime_s(&local, &t) == 0;
#else
    return localtime_r(&t, &local) != nullptr;
#endif
}

}  // namespace

double Now() {
    if (overridden) return fixedNow;
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto wholeSeconds = floor<seconds>(now);
    const auto ms = duration_cast<milliseconds>(now - wholeSeconds).count();
    std::tm local{};
    if (!LocalTime(system_clock::to_time_t(wholeSeconds), local)) return 0.0;
    double date = 0.0;
    if (!TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date)) return 0.0;
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second
    // Milliseconds are added as a share of the day: 864 ms adds 0.00001.
    return date + EncodeTime(local.tm_hour, local.tm_min, second) + static_cast<double>(ms) / 86400000.0;
}

int CurrentYear() {
    int year = 0, month = 0, day = 0;
    DecodeDate(Now(), year, month, day);
    return year;
}

ScopedClockOverride::ScopedClockOverride(double now) : hadPrevious_(overridden), previous_(fixedNow) {
    overridden = true;
    fixedNow = now;
}

ScopedClockOverride::~ScopedClockOverride() {
    overridden = hadPrevious_;
    fixedNow = previous_;
}

}  // namespace toolkit
