// The local wall clock as a date-time, with a hook that fixes it for tests.
#pragma once

namespace toolkit {

// Local time now; 0 if the system cannot tell the local time.
double Now();
// Year of Now() (0 when that is not a representable date-time).
int CurrentYear();

// While one lives, Now() and CurrentYear() read the given date-time. Overrides
// nest; each restores what was there before. One thread only.
class ScopedClockOverride {
public:
    explicit ScopedClockOverride(double now);
    ~ScopedClockOverride();
    ScopedClockOverride(const ScopedClockOverride&) = delete;
    ScopedClockOverride& operator=(const ScopedClockOverride&) = delete;

private:
    bool hadPrevious_;
    double previous_;
};

}  // namespace toolkit
