// The body of one mail as the body view shows it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Calls onLine with each line of the mail's body, or with the single no-body
// line; no line is kept, so a body costs about its file's size. Throws
// toolkit::FileOpenError when the file cannot be opened.
void ForEachMailBodyLine(const std::string& filePath, const std::function<void(std::string_view)>& onLine);

// The body's lines joined by LF.
std::string MailBodyText(const std::string& filePath);

// The same from the text of a whole mail file.
std::string MailBodyTextOf(std::string_view mailText);

// The body's lines.
std::vector<std::string> MailBodyLines(const std::string& filePath);
