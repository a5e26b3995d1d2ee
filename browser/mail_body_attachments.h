// A mail's body with the number of its attachments, for the window.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// The body's lines joined by LF and the number of the mail's attachments,
// from one read of the file; nullopt when they are not counted (a mail too
// large or too deeply nested for it).
struct MailBodyAndAttachments {
    std::string text;
    std::optional<std::size_t> attachments;
};
MailBodyAndAttachments MailBodyWithAttachments(const std::string& filePath);
