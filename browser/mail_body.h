// The body of one mail as the body view shows it.
#pragma once

#include <string>
#include <vector>

// Lines of the mail's body, or the single no-body line. Throws
// toolkit::FileOpenError when the file cannot be opened.
std::vector<std::string> MailBodyLines(const std::string& filePath);
