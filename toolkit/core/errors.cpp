/*
 * Builds the English sentence of an error from its kind and data, and keeps those data beside it
 * for callers that word the error themselves.
 */
#include "errors.h"

#include <utility>

namespace toolkit {
namespace {

std::string EnglishText(ErrorKind kind, const std::string& fileName, const std::string& reason, std::int64_t amount,
                        std::int64_t limit) {
    const std::string because = reason.empty() ? "" : ": " + reason;
    switch (kind) {
        case ErrorKind::CannotOpen: return "cannot open " + fileName + because;
        case ErrorKind::CannotRead: return "cannot read " + fileName + because;
        case ErrorKind::CannotWrite: return "cannot write " + fileName + because;
        // The limit is named only when it is positive; 0 leaves just the size in the sentence.
        case ErrorKind::TooLarge:
            return fileName + " is too large (" + std::to_string(amount) + " bytes" +
                   (limit > 0 ? ", at most " + std::to_string(limit) : "") + ")";
        case ErrorKind::NoRoomForText:
            return "No room for text: the margins, columns or line numbers leave a text column " + std::to_string(amount) +
                   " dots wide";
        case ErrorKind::Aborted: return "Operation aborted";
        case ErrorKind::Other: break;
    }
    // Other has no wording of its own, so the reason is the whole message.
    return reason;
}

}  // namespace

// The base class is initialised first, so the sentence is built before the strings are moved into
// the members.
Error::Error(ErrorKind kind, std::string fileName, std::string reason, std::int64_t amount, std::int64_t limit)
    : std::runtime_error(EnglishText(kind, fileName, reason, amount, limit)),
      kind_(kind),
      fileName_(std::move(fileName)),
      reason_(std::move(reason)),
      amount_(amount),
      limit_(limit) {}

}  // namespace toolkit
