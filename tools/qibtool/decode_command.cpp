// qibtool decode MODE [--sjis]: decodes standard input line by line.
#include <cstring>
#include <istream>

#include "codex.h"
#include "command.h"
#include "text_lines.h"
#include "text_writer.h"
#include "uni2sj.h"

namespace qibtool {
namespace {

enum class Mode { Jis, Euc, Utf8, Base64, Qp, Header };

struct ModeName {
    const char* name;
    Mode mode;
};

// The names accepted on the command line. A new mode needs a row here, an enumerator and a case in
// DecodeLine; the usage text in DecodeCommand spells the names out separately.
constexpr ModeName kModes[] = {{"jis", Mode::Jis},       {"euc", Mode::Euc}, {"utf8", Mode::Utf8},
                               {"base64", Mode::Base64}, {"qp", Mode::Qp},   {"header", Mode::Header}};

// Input is read in chunks of this size, so memory stays small and warm
// however large the input is.
constexpr std::size_t kReadChunk = 1 << 18;

// Decodes one line into out (cleared first); scratch is reused between lines.
void DecodeLine(Mode mode, std::string_view line, std::string& scratch, std::string& out) {
    out.clear();
    switch (mode) {
        case Mode::Jis:
            codex::AppendJisToSjis(line, out);
            break;
        case Mode::Euc:
            // The Append functions add to what is there, so scratch has to be emptied or the
            // previous line's bytes would be decoded again. EUC text reaches Shift_JIS in two
            // steps, with JIS in between.
            scratch.clear();
            codex::AppendEucToJis(line, scratch);
            codex::AppendJisToSjis(scratch, out);
            break;
        case Mode::Utf8:
            uni2sj::AppendUtf8ToSjis(line, out);
            break;
        case Mode::Base64:
        case Mode::Qp:
            scratch.clear();
            codex::AppendTransfer(mode == Mode::Base64 ? 'B' : 'Q', line, scratch);
            // Undoing the transfer encoding leaves bytes that are still in the mail's character
            // set, so they take the same JIS conversion as plain text.
            codex::AppendJisToSjis(scratch, out);
            break;
        case Mode::Header:
            codex::AppendJisToSjis(codex::DecodeMimeHeader(line), out);
            break;
    }
}

int RunDecode(const std::vector<std::string>& args, Streams& io) {
    const Mode* mode = nullptr;
    bool sjis = false;
    for (const std::string& arg : args) {
        if (arg == "--sjis") {
            sjis = true;
            continue;
        }
        const ModeName* found = nullptr;
        for (const ModeName& m : kModes)
            if (arg == m.name) found = &m;
        // Exactly one mode is allowed, before or after --sjis: "jis euc" is a usage error, and so
        // is an unknown word. This is settled before input is read.
        if (found == nullptr || mode != nullptr) return UsageError(DecodeCommand(), io.err);
        mode = &found->mode;
    }
    if (mode == nullptr) return UsageError(DecodeCommand(), io.err);

    TextWriter writer(io.out, sjis, io.outIsTerminal);
    std::string scratch, decoded;
    toolkit::ForEachLineIn(io.in, kReadChunk, [&](std::string_view line) {
        DecodeLine(*mode, line, scratch, decoded);
        writer.WriteLine(decoded);
    });
    // The order matters: the writer first hands over what it holds, then the stream is flushed,
    // and only then does its state show a failed write, such as on a full disk.
    writer.Flush();
    io.out.flush();
    return io.out ? kExitOk : kExitFailure;
}

}  // namespace

const Command& DecodeCommand() {
    static const Command command{"decode", "jis|euc|utf8|base64|qp|header [--sjis]",
                                 "decode standard input line by line to Shift_JIS (shown as UTF-8)", RunDecode};
    return command;
}

}  // namespace qibtool
