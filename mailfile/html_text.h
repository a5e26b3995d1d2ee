// An HTML body as the readable text a careful mail reader shows for it.
#pragma once

#include <string>
#include <string_view>

// html: the document in UTF-8. Returns UTF-8 lines separated by '\n'.
std::string HtmlToText(std::string_view html);
