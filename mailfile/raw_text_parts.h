// A quick scan of a mail's raw bytes for the text parts its body could be
// read from, for a search that wants to rule mails out without the full
// reading. The scan follows only mails whose structure it is sure to see as
// the reading does (plain boundaries, plain fields); for any other it
// declines, and the full reading decides.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mailbody {

enum class TransferEncoding { None, Base64, QuotedPrintable };

struct RawTextPart {
    std::string_view content;  // as it lies in the mail
    TransferEncoding encoding = TransferEncoding::None;
    std::string charset;  // the label as written, empty when none
};

// Every part that BodyText could read its text from (a plain or enriched
// text part; more than it picks, never less), or false when the scan cannot
// be sure: a text that would be read through HTML or as flowed lines, a
// message in a part, an unusual field or boundary, a mail the reading takes
// as one text. No part at all: the body is empty.
bool ScanTextParts(std::string_view mail, std::vector<RawTextPart>& parts);

// The part's content with its transfer encoding undone as the reading undoes
// it; false for base64 that is not plainly whole (padding inside, a quantum
// cut short), where readers differ.
bool AppendTransferDecoded(const RawTextPart& part, std::string& out);

}  // namespace mailbody
