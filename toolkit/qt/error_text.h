// How the windows word an error for their user: in Japanese, Shift_JIS.
#pragma once

#include <exception>
#include <string>

namespace toolkit {

// The message of an error box for error: a toolkit error by its kind and
// data, any other by its own text.
std::string ErrorText(const std::exception& error);

}  // namespace toolkit
