// Computed sizes and positions: the nearest integer, an exact half going to
// the even neighbour.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace toolkit {

// Values past the int range (huge fonts, subjects or margins) stop at its
// ends, both signs alike, so that a negated result stays in range too.
inline int32_t RoundHalfEven(double value) {
    constexpr double most = std::numeric_limits<int32_t>::max();
    const double r = std::nearbyint(value);
    if (!(r < most)) return static_cast<int32_t>(most);
    if (!(r > -most)) return -static_cast<int32_t>(most);
    return static_cast<int32_t>(r);
}

}  // namespace toolkit
