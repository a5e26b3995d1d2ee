#include "get_qib.h"

#include "ascii_case.h"
#include "text_file.h"
#include "mail_date.h"
#include "mail_decoding.h"

namespace {

// First-pass states; "state + 1" on an empty line moves BoundarySeen to Scanning
// and Scanning to BlankSeen, and BlankSeen to the cut.
enum State : int { BoundarySeen = -1, Scanning = 0, BlankSeen = 1 };

// Header keys are matched at the start of a line, ASCII letter case ignored.
bool StartsWithKey(const std::string& line, std::string_view key) {
    return toolkit::StartsWithIgnoringAsciiCase(line, key);
}

bool StartsWith(const std::string& line, std::string_view prefix) { return line.compare(0, prefix.size(), prefix) == 0; }

bool Contains(const std::string& line, std::string_view part) { return line.find(part) != std::string::npos; }

constexpr std::string_view kBoundaryStart = "------=_NextPart";

}  // namespace

void TGetQib::Clear() {
    StringList::Clear();
    Subject.clear();
    FromName.clear();
    FromAddress.clear();
    Date = 0;
}

void TGetQib::LoadFromFile(const std::string& path) {
    // The header's lines are all that header-only mode keeps, so the file is
    // read only as far as they are settled.
    if (HeaderOnly)
        SetText(toolkit::ReadFileHead(path));
    else
        StringList::LoadFromFile(path);
    ExtractMessage();
}

void TGetQib::LoadFromText(std::string_view text) {
    SetText(text);
    ExtractMessage();
}

void TGetQib::ReadSenderLine(const std::string& line) {
    std::string quoted;
    const std::size_t open = line.find('"');
    if (open != std::string::npos) {
        const std::size_t close = line.find('"', open + 1);
        if (close != std::string::npos) quoted = line.substr(open, close - open + 1);
    }
    const std::string name = DecodeHeaderText(quoted);
    if (name.empty())
        FromName = "No Name";
    else if (name.front() == '"' && name.back() == '"')
        FromName = name.size() >= 2 ? name.substr(1, name.size() - 2) : std::string();
    else
        FromName = name;

    FromAddress.clear();
    const std::size_t lt = line.find('<');
    if (lt != std::string::npos) {
        const std::size_t gt = line.find('>', lt + 1);
        if (gt != std::string::npos) FromAddress = line.substr(lt + 1, gt - lt - 1);
    }
}

void TGetQib::ExtractMessage() {
    char encodingLetter = 'A';
    int state = Scanning;
    std::size_t bodyStart = 0;  // lines before it are cut off before the second pass
    const std::size_t n = lines_.size();

    for (std::size_t i = 0; i < n; ++i) {
        const std::string& line = lines_[i];
        if (StartsWithKey(line, "from")) {
            ReadSenderLine(line);
        } else if (StartsWithKey(line, "date")) {
            Date = ParseMailDate(line.size() > 5 ? std::string_view(line).substr(5) : std::string_view());
        } else if (StartsWithKey(line, "subject")) {
            Subject = DecodeHeaderText(line.size() > 8 ? std::string_view(line).substr(8) : std::string_view());
        } else if (StartsWithKey(line, "content-transfer-encoding:")) {
            const std::string lowered = toolkit::AsciiLowered(line);
            if (Contains(lowered, "quoted-printable"))
                encodingLetter = 'Q';
            else if (Contains(lowered, "base64"))
                encodingLetter = 'B';
        }

        if (line.empty()) {
            if (HeaderOnly) {
                lines_.resize(i);
                return;
            }
            if (++state == 2) {
                bodyStart = i;
                break;
            }
        } else if (state == BlankSeen) {
            if (StartsWith(line, kBoundaryStart)) {
                state = BoundarySeen;
            } else if (Contains(line, "MS_Mac_OE")) {
                state = Scanning;
            } else {
                bodyStart = i;
                break;
            }
        } else if (state == BoundarySeen && StartsWith(line, kBoundaryStart)) {
            state = Scanning;
        }
    }
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(bodyStart));

    for (std::size_t k = 0; k < lines_.size(); ++k) {
        const std::string& line = lines_[k];
        if (Contains(line, "Content-Type") || Contains(line, "MS_Mac_OE") || Contains(line, "NextPart")) {
            lines_.resize(k);
            break;
        }
        lines_[k] = DecodeBodyLine(encodingLetter, line);
    }
}
