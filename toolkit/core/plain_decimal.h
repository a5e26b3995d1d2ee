// A whole number in the form std::to_string writes it into a name: decimal
// digits only, no sign, no leading zero.
#pragma once

#include <optional>
#include <string_view>

namespace toolkit {

// The number, or none for any other text or more than 10 digits.
inline std::optional<long long> PlainDecimal(std::string_view digits) {
    if (digits.empty() || digits.size() > 10 || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
    long long value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace toolkit
