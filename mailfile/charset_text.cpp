#include "charset_text.h"

#include <errno.h>
#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "ascii_case.h"
#include "codex.h"
#include "sjis_unicode.h"
#include "uni2sj.h"

namespace charset {
namespace {

enum class Family { Guessed, Ascii, Jis, Utf8, Sjis, Euc, System };

// A label longer than any charset's name is no name at all.
constexpr std::size_t kLongestName = 64;

// The label as a lower-case name: quotes, white space and an RFC 2231
// language ("iso-2022-jp*ja") taken off. Empty when it is no name.
std::string NameOf(std::string_view label) {
    while (!label.empty() && (label.front() == '"' || label.front() == '\'' || static_cast<unsigned char>(label.front()) <= ' '))
        label.remove_prefix(1);
    while (!label.empty() && (label.back() == '"' || label.back() == '\'' || static_cast<unsigned char>(label.back()) <= ' '))
        label.remove_suffix(1);
    const std::size_t star = label.find('*');
    if (star != std::string_view::npos) label = label.substr(0, star);
    if (label.size() > kLongestName) return {};
    std::string name(label);
    for (char& c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= ' ' || b >= 0x7F) return {};
        c = toolkit::AsciiLower(c);
    }
    return name;
}

Family FamilyOf(const std::string& name) {
    if (name.empty()) return Family::Guessed;
    if (name == "us-ascii" || name == "ascii" || name == "ansi_x3.4-1968" || name == "iso646-us" || name == "x-unknown" ||
        name == "unknown-8bit" || name == "x-user-defined" || name == "default")
        return Family::Ascii;
    if (name == "iso-2022-jp" || name == "csiso2022jp" || name == "iso-2022-jp-1" || name == "iso-2022-jp-ms" ||
        name == "iso-2022-jp-kddi" || name == "jis" || name == "x-jis" || name == "iso-2022-jp-softbank" ||
        name == "iso-2022-jp-mobile")
        return Family::Jis;
    if (name == "utf-8" || name == "utf8" || name == "unicode-1-1-utf-8" || name == "x-unicode20utf8") return Family::Utf8;
    if (name == "shift_jis" || name == "shift-jis" || name == "sjis" || name == "x-sjis" || name == "cp932" ||
        name == "windows-31j" || name == "ms_kanji" || name == "csshiftjis" || name == "x-ms-cp932" || name == "ms932" ||
        name == "windows-932" || name == "shift_jisx0213" || name == "x-sjis-docomo" || name == "x-sjis-kddi" ||
        name == "x-sjis-softbank")
        return Family::Sjis;
    if (name == "euc-jp" || name == "x-euc-jp" || name == "eucjp" || name == "cseucpkdfmtjapanese" || name == "euc-jp-ms" ||
        name == "eucjp-ms" || name == "x-eucjp" || name == "ujis")
        return Family::Euc;
    return Family::System;
}

// The name the system's converters know for a label mail writes, where the
// wider charset that mailers really mean differs (as browsers read them).
const char* SystemName(const std::string& name) {
    static constexpr std::array<std::pair<std::string_view, const char*>, 9> kWider{{
        {"unicode-1-1-utf-7", "UTF-7"},
        {"iso-8859-1", "WINDOWS-1252"},
        {"latin1", "WINDOWS-1252"},
        {"gb2312", "GB18030"},
        {"gbk", "GB18030"},
        {"x-gbk", "GB18030"},
        {"euc-kr", "CP949"},
        {"ks_c_5601-1987", "CP949"},
        {"iso-8859-8-i", "ISO-8859-8"},
    }};
    for (const auto& [label, system] : kWider)
        if (name == label) return system;
    return nullptr;
}

bool HasJisEscape(std::string_view bytes) {
    for (std::size_t i = bytes.find('\x1b'); i != std::string_view::npos && i + 2 < bytes.size();
         i = bytes.find('\x1b', i + 1)) {
        const char c1 = bytes[i + 1], c2 = bytes[i + 2];
        if ((c1 == '$' && (c2 == 'B' || c2 == '@' || c2 == '(')) || (c1 == '(' && (c2 == 'I' || c2 == 'J' || c2 == 'B')))
            return true;
    }
    return false;
}

// Escapes that only ISO-2022-JP-2 and -3 have (other G0 sets, G2 sets).
bool HasWiderJisEscape(std::string_view bytes) {
    for (std::size_t i = bytes.find('\x1b'); i != std::string_view::npos && i + 2 < bytes.size();
         i = bytes.find('\x1b', i + 1)) {
        const char c1 = bytes[i + 1], c2 = bytes[i + 2];
        if (c1 == '.' || c1 == 'N' || (c1 == '$' && (c2 == 'A' || c2 == '(')) || (c1 == '(' && c2 == 'Q')) return true;
    }
    return false;
}

bool HasEightBit(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Whether the 8-bit bytes read as EUC-JP and use no byte Shift_JIS alone has
// in their places: EUC-JP's bytes are all 0xA1-0xFE (0x8E, 0x8F leading
// kana and JIS X 0212), where Shift_JIS text is full of 0x81-0x9F leads.
bool LooksEuc(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned b = p[i];
        if (b < 0x80) {
            ++i;
        } else if (b == 0x8E) {
            if (i + 1 >= n || p[i + 1] < 0xA1 || p[i + 1] > 0xDF) return false;
            i += 2;
        } else if (b == 0x8F) {
            if (i + 2 >= n || p[i + 1] < 0xA1 || p[i + 2] < 0xA1 || p[i + 1] == 0xFF || p[i + 2] == 0xFF) return false;
            i += 3;
        } else if (b >= 0xA1 && b <= 0xFE) {
            if (i + 1 >= n || p[i + 1] < 0xA1 || p[i + 1] == 0xFF) return false;
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

// Whether the 8-bit bytes are all characters of code page 932.
bool LooksSjis(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned b = p[i];
        if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) {
            ++i;
        } else if (toolkit::IsSjisLeadByte(static_cast<unsigned char>(b))) {
            if (i + 1 >= n) return false;
            const unsigned t = p[i + 1];
            if (t < 0x40 || t == 0x7F || t > 0xFC) return false;
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

// Bytes that read as Japanese Shift_JIS: some double-byte character outside
// the user-defined and extension areas, or half-width katakana among bytes
// that are all Shift_JIS. Latin letters read as Shift_JIS seldom do.
bool LooksJapaneseSjis(std::string_view bytes) {
    bool kana = false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned b = p[i];
        if (b >= 0xA1 && b <= 0xDF) {
            kana = true;
        } else if (((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF)) && i + 1 < n && p[i + 1] >= 0x40 &&
                   p[i + 1] != 0x7F && p[i + 1] <= 0xFC) {
            return true;
        } else if (b >= 0xF0 && i + 1 < n && p[i + 1] >= 0x40) {
            ++i;
        }
    }
    return kana && LooksSjis(bytes);
}

// Converters of the system, one set a thread, opened once a charset.
class SystemConverters {
public:
    ~SystemConverters() {
        for (auto& entry : open_)
            if (entry.cd != reinterpret_cast<iconv_t>(-1)) iconv_close(entry.cd);
    }
    // The converter from name to UTF-8, or (iconv_t)-1.
    iconv_t Get(const std::string& name) {
        for (auto& entry : open_)
            if (entry.name == name) return entry.cd;
        const char* system = SystemName(name);
        iconv_t cd = iconv_open("UTF-8", system != nullptr ? system : name.c_str());
        // A thread meets few charsets; the oldest goes when it meets many.
        if (open_.size() >= 16) {
            if (open_.front().cd != reinterpret_cast<iconv_t>(-1)) iconv_close(open_.front().cd);
            open_.erase(open_.begin());
        }
        open_.push_back({name, cd});
        return cd;
    }

private:
    struct Entry {
        std::string name;
        iconv_t cd;
    };
    std::vector<Entry> open_;
};

SystemConverters& Converters() {
    thread_local SystemConverters converters;
    return converters;
}

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// Appends bytes converted by cd; false when there is no converter. A byte
// the charset does not have becomes U+FFFD, and reading goes on after it.
bool AppendThrough(iconv_t cd, std::string_view bytes, std::string& out) {
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string utf8;
    utf8.reserve(bytes.size() * 2 + 16);
    std::array<char, 4096> buffer;
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* o = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
        utf8.append(buffer.data(), static_cast<std::size_t>(o - buffer.data()));
        if (r != static_cast<std::size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        utf8 += kReplacementUtf8;
        if (errno == EINVAL) break;  // cut short at the end
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // Shift sequences that close the text (ISO-2022 and the like).
    char* o = buffer.data();
    std::size_t outLeft = buffer.size();
    iconv(cd, nullptr, nullptr, &o, &outLeft);
    utf8.append(buffer.data(), static_cast<std::size_t>(o - buffer.data()));
    uni2sj::AppendUtf8Lossless(utf8, out);
    return true;
}

void AppendEuc(std::string_view bytes, std::string& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned b = p[i];
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
        } else if (b == 0x8E && i + 1 < n && p[i + 1] >= 0xA1 && p[i + 1] <= 0xDF) {
            out.push_back(static_cast<char>(p[i + 1]));  // half-width katakana stays half-width
            i += 2;
        } else if (b == 0x8F && i + 2 < n && p[i + 1] >= 0xA1 && p[i + 2] >= 0xA1) {
            // JIS X 0212: the system's converter knows its characters.
            if (!AppendThrough(Converters().Get("euc-jp"), bytes.substr(i, 3), out)) uni2sj::AppendCodePoint(0xFFFD, out);
            i += 3;
        } else if (b >= 0xA1 && b <= 0xFE && i + 1 < n && p[i + 1] >= 0xA1 && p[i + 1] <= 0xFE) {
            const uint16_t sjis = codex::JisCodeToSjis(static_cast<uint16_t>(((b - 0x80) << 8) | (p[i + 1] - 0x80)));
            out.push_back(static_cast<char>(sjis >> 8));
            out.push_back(static_cast<char>(sjis & 0xFF));
            i += 2;
        } else {
            uni2sj::AppendCodePoint(0xFFFD, out);
            ++i;
        }
    }
}

void AppendGuessed(Guess guess, std::string_view bytes, std::string& out) {
    switch (guess) {
        case Guess::Ascii:
        case Guess::Sjis: out.append(bytes); break;
        case Guess::Jis: codex::AppendJisToSjis(bytes, out); break;
        case Guess::Utf8: uni2sj::AppendUtf8Lossless(bytes, out); break;
        case Guess::Euc: AppendEuc(bytes, out); break;
        case Guess::Latin:
            if (!AppendThrough(Converters().Get("windows-1252"), bytes, out)) out.append(bytes);
            break;
    }
}

}  // namespace

bool IsUtf8(std::string_view bytes) { return uni2sj::IsWellFormedUtf8(bytes); }

Guess GuessJapanese(std::string_view bytes) {
    if (HasJisEscape(bytes)) return Guess::Jis;
    if (!HasEightBit(bytes)) return Guess::Ascii;
    if (IsUtf8(bytes)) return Guess::Utf8;
    if (LooksEuc(bytes)) return Guess::Euc;
    return LooksJapaneseSjis(bytes) ? Guess::Sjis : Guess::Latin;
}

void AppendText(std::string_view charsetName, std::string_view bytes, std::string& out) {
    const std::string name = NameOf(charsetName);
    switch (FamilyOf(name)) {
        case Family::Guessed:
        case Family::Ascii: AppendGuessed(GuessJapanese(bytes), bytes, out); return;
        case Family::Jis:
            // 8-bit bytes pass through the ISO-2022-JP reading unchanged: a
            // label with no escapes behind it says nothing of them.
            AppendGuessed(HasJisEscape(bytes) || !HasEightBit(bytes) ? Guess::Jis : GuessJapanese(bytes), bytes, out);
            return;
        case Family::Utf8: {
            if (!HasJisEscape(bytes) && uni2sj::AppendWellFormedUtf8(bytes, out)) return;
            // Not UTF-8 after all: a Japanese code if the bytes are all of
            // one, else UTF-8 with its broken sequences marked.
            Guess guess = GuessJapanese(bytes);
            if ((guess == Guess::Sjis && !LooksSjis(bytes)) || guess == Guess::Ascii || guess == Guess::Latin) guess = Guess::Utf8;
            AppendGuessed(guess, bytes, out);
            return;
        }
        case Family::Sjis:
            if (HasJisEscape(bytes))
                AppendGuessed(Guess::Jis, bytes, out);  // the escapes are read, Shift_JIS bytes pass
            else if (!uni2sj::AppendWellFormedUtf8(bytes, out))  // Shift_JIS text is almost never UTF-8 too
                out.append(bytes);
            return;
        case Family::Euc: {
            // Mislabelled Shift_JIS or UTF-8 shows in bytes EUC-JP never has.
            const Guess guess = GuessJapanese(bytes);
            AppendGuessed(guess == Guess::Ascii ? Guess::Euc : guess, bytes, out);
            return;
        }
        case Family::System: break;
    }
    if (name.starts_with("iso-2022-jp") && !HasWiderJisEscape(bytes)) {
        AppendGuessed(Guess::Jis, bytes, out);
        return;
    }
    if (HasJisEscape(bytes) && !name.starts_with("iso-2022")) {
        AppendGuessed(Guess::Jis, bytes, out);
        return;
    }
    if (!AppendThrough(Converters().Get(name), bytes, out)) AppendGuessed(GuessJapanese(bytes), bytes, out);
}

bool SevenBitReadsAsJisOrAscii(std::string_view charsetName) {
    const std::string name = NameOf(charsetName);
    // Of the system's charsets, those that keep ASCII as it is (a name the
    // system does not know falls back to the guess, which reads 7-bit bytes so).
    return FamilyOf(name) != Family::System || name.starts_with("iso-8859-") || name.starts_with("windows-125");
}

bool Utf8ReadsAsUtf8(std::string_view charsetName) { return FamilyOf(NameOf(charsetName)) != Family::System; }

std::string Text(std::string_view charsetName, std::string_view bytes) {
    std::string out;
    AppendText(charsetName, bytes, out);
    return out;
}

}  // namespace charset
