#include "hex_stream.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "ascii_case.h"
#include "errors.h"
#include "ini_file.h"
#include "plain_decimal.h"

namespace {

constexpr std::size_t kBytesPerLine = 32;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Decodes one line straight into the stream, a bounded chunk at a time, so a
// huge line is never held twice.
void HexLineToStream(std::string_view line, TMemoryStream& stream) {
    std::string chunk;
    constexpr std::size_t kChunk = 1 << 16;
    chunk.reserve(kChunk);
    while (!line.empty()) {
        const std::string_view digits = line.substr(0, 2);
        line.remove_prefix(digits.size());
        int value = 0;
        for (const char c : digits) {
            const int digit = HexDigit(c);
            if (digit < 0) {
                value = 0;
                break;
            }
            value = value * 16 + digit;
        }
        chunk.push_back(static_cast<char>(value & 0xFF));
        if (chunk.size() == kChunk) {
            stream.Write(chunk);
            chunk.clear();
        }
    }
    stream.Write(chunk);
}

std::string CountKey(const std::string& prefix) { return prefix + "_c"; }

std::string DataKey(const std::string& prefix, long long index) { return prefix + "_d" + std::to_string(index); }

// The index of a data key of the prefix ("<prefix>_d" and a decimal number
// without leading zeros), as it would be asked for by name.
std::optional<long long> DataKeyIndex(std::string_view key, const std::string& prefix) {
    const std::string head = prefix + "_d";
    if (!toolkit::StartsWithIgnoringAsciiCase(key, head)) return std::nullopt;
    return toolkit::PlainDecimal(key.substr(head.size()));
}

// The data keys present with an index below limit, by index; for a key
// written twice the first one, as a reader asking by name gets it. Only keys
// that exist are visited, however large the count.
std::vector<std::pair<long long, std::string_view>> DataKeysBelow(const toolkit::IniFile& ini,
                                                                   const std::string& section,
                                                                   const std::string& prefix, long long limit) {
    std::vector<std::pair<long long, std::string_view>> keys;
    ini.ForEachKey(section, [&](std::string_view key, std::string_view value) {
        const auto index = DataKeyIndex(key, prefix);
        if (index && *index < limit) keys.emplace_back(*index, value);
    });
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    keys.erase(std::unique(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
               keys.end());
    return keys;
}

}  // namespace

void StreamToHexLines(TMemoryStream& stream, toolkit::StringList& lines) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    lines.Clear();
    for (;;) {
        const std::string_view bytes = stream.Read(kBytesPerLine);
        if (bytes.empty()) break;
        std::string line;
        line.reserve(bytes.size() * 2);
        for (const char b : bytes) {
            const auto u = static_cast<unsigned char>(b);
            line.push_back(kDigits[u >> 4]);
            line.push_back(kDigits[u & 0x0F]);
        }
        lines.Add(std::move(line));
    }
}

void HexLinesToStream(const toolkit::StringList& lines, TMemoryStream& stream) {
    for (const std::string& line : lines.Lines()) HexLineToStream(line, stream);
}

void SaveStreamToIni(TMemoryStream& stream, const std::string& iniPath, const std::string& section,
                     const std::string& prefix) {
    toolkit::StringList lines;
    StreamToHexLines(stream, lines);
    const int n = lines.Count();

    toolkit::IniFile ini(iniPath);
    const int old = ini.ReadInteger(section, CountKey(prefix), 0);
    if (old > n) {
        // One pass over the keys that exist, however large the old count.
        ini.DeleteKeysIf(section, [&](std::string_view key) {
            const auto index = DataKeyIndex(key, prefix);
            return index && *index >= n && *index < old;
        });
        if (n == 0) ini.DeleteKey(section, CountKey(prefix));
    }
    if (n == 0) {
        // Only deletions: one that fails is not reported.
        try {
            ini.UpdateFile();
        } catch (const toolkit::WriteError&) {
        }
        return;
    }
    ini.WriteInteger(section, CountKey(prefix), n);
    for (int i = 0; i < n; ++i) ini.WriteString(section, DataKey(prefix, i), lines.Get(i));
    ini.UpdateFile();
}

void LoadStreamFromIni(TMemoryStream& stream, const std::string& iniPath, const std::string& section,
                       const std::string& prefix) {
    const toolkit::IniFile ini(iniPath);
    ini.ThrowIfTooLarge();
    const int n = ini.ReadInteger(section, CountKey(prefix), 0);
    if (n <= 0) return;
    // Absent keys add no bytes, so reading the present ones in order gives the same stream.
    for (const auto& [index, value] : DataKeysBelow(ini, section, prefix, n)) HexLineToStream(value, stream);
}
