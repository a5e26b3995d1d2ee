/*
 * Reads a mail file once and takes both its body and its attachment count from that text, with a
 * body-only fallback when memory runs out.
 */
#include "mail_body_attachments.h"

#include <new>

#include "body_text.h"
#include "mail_body.h"
#include "messages.h"
#include "text_file.h"

MailBodyAndAttachments MailBodyWithAttachments(const std::string& filePath) {
    const std::string text = toolkit::ReadWholeFile(filePath);
    MailBodyAndAttachments result;
    // One reading of the parts gives both.
    try {
        result.text = mailbody::BodyTextAndAttachments(text, result.attachments);
    } catch (const std::bad_alloc&) {
        // The count is given up, but the text already read can still yield the body.
        result.attachments = std::nullopt;
        result.text = MailBodyTextOf(text);
        return result;
    }
    if (result.text.empty()) result.text = messages::NoBody();
    return result;
}
