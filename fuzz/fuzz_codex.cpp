// codex decoders on arbitrary bytes. The first byte picks the function and its
// letter or charset. Checks what holds for any input: text without the bytes a
// decoder reacts to passes unchanged, results never outgrow their bounds, and
// the appending forms agree with the returning ones.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "codex.h"
#include "fuzz_check.h"

namespace {

bool Has(std::string_view s, std::string_view what) { return s.find(what) != std::string_view::npos; }

// Not empty, so an appending form that clears or overwrites what its target already holds fails
// the comparison with prefix plus result.
const std::string kPrefix = "prefix";

// Indexed by three selector bits: the first four entries pick a decoding, and the other four must
// hand the text back unchanged.
constexpr char kLetters[8] = {'B', 'b', 'Q', 'q', 'A', '\0', '?', '\xFF'};
constexpr std::string_view kCharsets[8] = {"iso-2022-jp", "euc-jp", "shift_jis", "utf-8",
                                           "ISO-2022-JP", "",       "x",         "utf-8?"};

}  // namespace

// The low three bits of the first byte choose the case, the next three index the letter or charset
// table: 0x12 gives case 2 and entry 2, the letter Q. Both tables need eight entries, since the
// masked index runs from 0 to 7.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const unsigned selector = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t n = text.size();
    switch (selector & 7) {
        case 0: {
            const std::string out = codex::DecodeBase64(text);
            // Four characters carry three bytes, and up to three left over add at most two. The
            // division comes first: for n = 7 the bound is 1 * 3 + 2 = 5.
            FUZZ_CHECK(out.size() <= n / 4 * 3 + 2);
            std::string appended = kPrefix;
            codex::AppendBase64(text, appended);
            FUZZ_CHECK(appended == kPrefix + out);
            break;
        }
        case 1: {
            const std::string out = codex::DecodeQuotedPrintable(text);
            // An escape such as =41 takes three characters for one byte, so decoding can't
            // lengthen the text.
            FUZZ_CHECK(out.size() <= n);
            if (!Has(text, "=")) FUZZ_CHECK(out == text);
            std::string appended = kPrefix;
            codex::AppendQuotedPrintable(text, appended);
            FUZZ_CHECK(appended == kPrefix + out);
            break;
        }
        case 2: {
            const char letter = kLetters[(selector >> 3) & 7];
            const std::string out = codex::DecodeTransfer(letter, text);
            if (letter == 'B' || letter == 'b')
                FUZZ_CHECK(out == codex::DecodeBase64(text));
            else if (letter == 'Q' || letter == 'q')
                FUZZ_CHECK(out == codex::DecodeQuotedPrintable(text));
            else
                FUZZ_CHECK(out == text);
            std::string appended = kPrefix;
            codex::AppendTransfer(letter, text, appended);
            FUZZ_CHECK(appended == kPrefix + out);
            break;
        }
        case 3: {
            // Openings and closings are dropped and both transfer decodings shrink.
            const std::string out = codex::DecodeEncodedWords(text, kCharsets[(selector >> 3) & 7]);
            FUZZ_CHECK(out.size() <= n);
            if (!Has(text, "=?")) FUZZ_CHECK(out == text);
            break;
        }
        case 4: {
            const std::string out = codex::DecodeMimeHeader(text);
            if (!Has(text, "=?")) FUZZ_CHECK(out == text);
            break;
        }
        case 5: {
            const std::string out = codex::JisToSjis(text);
            // Allows two output bytes for each input byte.
            FUZZ_CHECK(out.size() <= 2 * n);
            // ESC starts a charset switch and 0x0E is shift-out; without either the text stays in
            // its initial state and must pass unchanged.
            if (!Has(text, "\x1B") && !Has(text, std::string_view("\x0E", 1))) FUZZ_CHECK(out == text);
            std::string appended = kPrefix;
            codex::AppendJisToSjis(text, appended);
            FUZZ_CHECK(appended == kPrefix + out);
            break;
        }
        case 6: {
            const std::string jis = codex::EucToJis(text);
            // JIS is a seven-bit encoding, so this must hold even for malformed EUC input.
            for (unsigned char c : jis) FUZZ_CHECK(c < 0x80);
            bool ascii = true;
            for (unsigned char c : text) ascii = ascii && c < 0x80;
            if (ascii) FUZZ_CHECK(jis == text);
            // The result isn't compared; the call runs the second decoder on what the first one
            // produced.
            codex::JisToSjis(jis);
            break;
        }
        default: {
            const std::string pair = codex::JisPairToSjis(text);
            // Only the first pair is converted; a text of 0 or 1 bytes keeps its length.
            FUZZ_CHECK(pair.size() == (n < 2 ? n : 2));
            // Written as i + 1 < n because n - 1 would wrap around for an empty text. The cap of
            // 64 bytes means at most 32 pairs.
            for (std::size_t i = 0; i + 1 < n && i < 64; i += 2) {
                const auto j1 = static_cast<unsigned char>(text[i]), j2 = static_cast<unsigned char>(text[i + 1]);
                // Called before the range test, so that malformed pairs go through the conversion
                // too, though nothing is checked about their result.
                const uint16_t sjis = codex::JisCodeToSjis(static_cast<uint16_t>(j1 << 8 | j2));
                if (j1 < 0x21 || j1 > 0x7E || j2 < 0x21 || j2 > 0x7E) continue;
                // Well-formed JIS X 0208 lands on a Shift_JIS lead and trail byte.
                const unsigned lead = sjis >> 8, trail = sjis & 0xFF;
                // The 94 rows share lead bytes two by two, which fills these 31 + 16 = 47 values.
                // For example, 0x2422 becomes 0x82A0.
                FUZZ_CHECK((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEF));
                // Shift_JIS leaves 0x7F out of the trail bytes, so the range has a hole there.
                FUZZ_CHECK(trail >= 0x40 && trail <= 0xFC && trail != 0x7F);
                const std::string converted = codex::JisPairToSjis(text.substr(i, 2));
                FUZZ_CHECK(converted.size() == 2 && static_cast<unsigned char>(converted[0]) == lead &&
                      static_cast<unsigned char>(converted[1]) == trail);
            }
            for (std::size_t i = 0; i < n && i < 64; ++i) {
                const auto b = static_cast<unsigned char>(text[i]);
                const std::string full = codex::HalfKanaToFull(b);
                // Half-width katakana and its punctuation: 0xB1 becomes 0x83 0x41, and 0xA1
                // becomes 0x81 0x42. Any other byte comes back as itself.
                if (b >= 0xA1 && b <= 0xDF)
                    FUZZ_CHECK(full.size() == 2 && (full[0] == '\x81' || full[0] == '\x83'));
                else
                    FUZZ_CHECK(full == std::string(1, static_cast<char>(b)));
            }
            break;
        }
    }
    return 0;
}
