// A folder attachments are saved into: opened once, every file created in
// it by name, never through a link and never over an existing file.
#pragma once

#include <map>
#include <string>

#include "mail_parts.h"

namespace mailparts {

class AttachmentFolder {
public:
    // Throws toolkit::FileOpenError naming the folder.
    explicit AttachmentFolder(const std::string& path);
    ~AttachmentFolder();
    AttachmentFolder(const AttachmentFolder&) = delete;
    AttachmentFolder& operator=(const AttachmentFolder&) = delete;

    // Saves List()[i] of mail under its name, or NAME-2.EXT, NAME-3.EXT...
    // when that exists, and returns the path written. Throws
    // toolkit::WriteError naming the file and the reason; nothing of a file
    // that could not be written whole is left.
    std::string Save(const MailAttachments& mail, std::size_t i);

private:
    std::string path_;  // with a trailing separator
    int fd_;
    std::map<std::string, unsigned> nextNumber_;  // of a name already taken
};

}  // namespace mailparts
