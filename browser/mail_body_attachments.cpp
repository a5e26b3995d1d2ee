#include "mail_body_attachments.h"

#include <new>

#include "mail_body.h"
#include "mail_parts.h"
#include "text_file.h"

MailBodyAndAttachments MailBodyWithAttachments(const std::string& filePath) {
    const std::string text = toolkit::ReadWholeFile(filePath);
    MailBodyAndAttachments result;
    try {
        result.attachments = mailparts::CountAttachments(text);
    } catch (const std::bad_alloc&) {
    }
    result.text = MailBodyTextOf(text);
    return result;
}
