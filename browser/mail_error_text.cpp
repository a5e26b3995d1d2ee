/*
 * Words errors for the user: a refusal to read a mail's parts gets its own Japanese sentence with
 * the limit that was passed, and other errors keep the toolkit's text.
 */
#include "mail_error_text.h"

#include "error_text.h"
#include "mail_parts.h"
#include "message_box.h"
#include "sjis_unicode.h"
#include "system_text.h"

std::string MailErrorText(const std::exception& error) {
    // The pointer form of the cast gives null for other exception types instead of throwing.
    const auto* refused = dynamic_cast<const mailparts::PartsRefused*>(&error);
    if (!refused) return toolkit::ErrorText(error);
    // Without a name the sentence starts with the bare word for mail, with no empty quotes.
    const std::string mail = refused->mailName().empty()
                                 ? toolkit::SjisFromUtf8("メール")
                                 : toolkit::SjisFromUtf8("メール \"") +
                                       toolkit::SjisFromPath(refused->mailName()) + "\"";
    const std::string most = std::to_string(refused->limit());
    switch (refused->refusal()) {
        case mailparts::Refusal::TooLarge:
            return mail + toolkit::SjisFromUtf8(" は大きすぎるため、添付ファイルを読みません (" +
                                                std::to_string(refused->size()) + " バイト、上限 " + most + " バイト)。");
        case mailparts::Refusal::TooDeep:
            return mail + toolkit::SjisFromUtf8(" はパートの入れ子が深すぎるため、添付ファイルを読みません (上限 " + most +
                                                " 段)。");
        // Both leave the switch for the sentence about too many part separators below, so None is
        // worded as TooManyParts is.
        case mailparts::Refusal::TooManyParts:
        case mailparts::Refusal::None: break;
    }
    return mail + toolkit::SjisFromUtf8(" はパートの区切りが多すぎるため、添付ファイルを読みません (上限 " + most + ")。");
}

void ShowMailErrorBox(QWidget* parent, const std::exception& error) {
    toolkit::ShowErrorBox(parent, error, MailErrorText);
}
