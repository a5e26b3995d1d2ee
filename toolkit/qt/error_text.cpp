/*
 * Turns an exception into a Shift_JIS message: a toolkit Error is worded by its kind, other
 * exceptions by what(). Literals, paths and system texts are converted separately before they are
 * joined.
 */
#include "error_text.h"

#include "errors.h"
#include "qt_text.h"
#include "sjis_unicode.h"
#include "system_text.h"

namespace toolkit {
namespace {

// Without a reason the result is empty, so no bare brackets follow the sentence.
std::string Reason(const Error& error) {
    return error.reason().empty() ? std::string() : " (" + SjisFromSystemText(error.reason()) + ")";
}

// The opening quote is added here; predicate must begin with the closing one.
std::string FileSentence(const Error& error, const char* predicate) {
    return SjisFromUtf8("ファイル \"") + SjisFromPath(error.fileName()) + SjisFromUtf8(predicate);
}

}  // namespace

std::string ErrorText(const std::exception& error) {
    const auto* known = dynamic_cast<const Error*>(&error);
    if (!known) return SjisFromSystemText(error.what());
    switch (known->kind()) {
        case ErrorKind::CannotOpen: return FileSentence(*known, "\" を開けません。") + Reason(*known);
        case ErrorKind::CannotRead: return FileSentence(*known, "\" を読めません。") + Reason(*known);
        case ErrorKind::CannotWrite: return FileSentence(*known, "\" に書き込めません。") + Reason(*known);
        case ErrorKind::TooLarge:
            // The bracket opened in the predicate is closed below. The limit is named only when it
            // is above 0.
            return FileSentence(*known, "\" が大きすぎます (") + std::to_string(known->amount()) +
                   SjisFromUtf8(known->limit() > 0 ? " バイト、上限 " + std::to_string(known->limit()) + " バイト)。"
                                                   : " バイト)。");
        case ErrorKind::NoRoomForText:
            return SjisFromUtf8("本文を印刷する幅がありません。余白・段組み・行番号の設定を見直してください。");
        // These kinds have no wording here and fall back to what().
        case ErrorKind::Aborted:
        case ErrorKind::Other: break;
    }
    return SjisFromSystemText(error.what());
}

}  // namespace toolkit
