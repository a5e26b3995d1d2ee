// Arbitrary bytes as an INI file. Checks that every key a section lists reads
// back by name as its first occurrence, that loading a stream never yields more
// bytes than the file has, and that a key or a stream written into the file
// reads back as written while the keys of the other sections stay as they were.
// The same file behind a UTF-8 byte order mark reads the same and keeps the mark.
// The first input byte picks the section, key and value; the rest is the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ascii_case.h"
#include "fuzz_check.h"
#include "fuzz_scratch_file.h"
#include "hex_stream.h"
#include "ini_file.h"

namespace {

const char* const kSections[] = {"StringsPrinter1", "S", "", "New"};
const char* const kKeys[] = {"Property_c", "Property_d0", "k", "K2"};

using Keys = std::vector<std::pair<std::string, std::string>>;

Keys KeysOf(const toolkit::IniFile& ini, std::string_view section) {
    Keys keys;
    ini.ForEachKey(section, [&](std::string_view key, std::string_view value) { keys.emplace_back(key, value); });
    return keys;
}

const FuzzScratchFolder& Scratch() {
    static const FuzzScratchFolder folder("fuzz_ini");
    return folder;
}

const std::string& ScratchFile() {
    static const std::string path = Scratch().File("print.ini");
    return path;
}

const std::string& MarkedScratchFile() {
    static const std::string path = Scratch().File("marked.ini");
    return path;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const unsigned pick = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string& path = ScratchFile();
    WriteFuzzFile(path, text);

    std::vector<Keys> before;
    {
        const toolkit::IniFile ini(path);
        for (const char* section : kSections) {
            Keys keys = KeysOf(ini, section);
            for (const auto& [key, value] : keys) {
                const auto read = ini.ReadValue(section, key);
                FUZZ_CHECK(read.has_value());
                for (const auto& [firstKey, firstValue] : keys) {
                    if (!toolkit::EqualsIgnoringAsciiCase(firstKey, key)) continue;
                    FUZZ_CHECK(*read == firstValue);
                    break;
                }
            }
            before.push_back(std::move(keys));
        }
    }
    for (const char* section : {"StringsPrinter1", "S"}) {
        TMemoryStream stream;
        LoadStreamFromIni(stream, path, section, "Property");
        FUZZ_CHECK(stream.Size() <= text.size());
    }

    // A key written reads back; the other sections keep their keys.
    const std::size_t written = pick % 4;
    const char* section = kSections[written];
    const char* key = kKeys[(pick / 4) % 4];
    std::string value;
    for (const char c : text.substr(0, (pick / 16) * 4))
        if (c != '\r' && c != '\n') value.push_back(c);

    {
        const std::string& marked = MarkedScratchFile();
        // One mark is read past; a text that has its own is marked already.
        WriteFuzzFile(marked, text.starts_with(kByteOrderMark) ? std::string(text)
                                                                : std::string(kByteOrderMark).append(text));
        toolkit::IniFile ini(marked);
        for (std::size_t i = 0; i < std::size(kSections); ++i) FUZZ_CHECK(KeysOf(ini, kSections[i]) == before[i]);
        ini.WriteString(section, key, value);
        ini.UpdateFile();
        const toolkit::IniFile again(marked);
        FUZZ_CHECK(again.ReadValue(section, key) == std::optional<std::string_view>(value));
        std::FILE* f = std::fopen(marked.c_str(), "rb");
        FUZZ_CHECK(f != nullptr);
        char head[3] = {};
        FUZZ_CHECK(std::fread(head, 1, 3, f) == 3 && std::string_view(head, 3) == kByteOrderMark);
        std::fclose(f);
    }
    {
        toolkit::IniFile ini(path);
        ini.WriteString(section, key, value);
        ini.UpdateFile();
    }
    {
        const toolkit::IniFile ini(path);
        const auto read = ini.ReadValue(section, key);
        FUZZ_CHECK(read.has_value() && *read == value);
        for (std::size_t i = 0; i < std::size(kSections); ++i)
            if (!toolkit::EqualsIgnoringAsciiCase(kSections[i], section)) FUZZ_CHECK(KeysOf(ini, kSections[i]) == before[i]);
    }

    // A stream saved into the file loads back whole.
    const std::string bytes(text.substr(text.size() / 2, pick % 80));
    TMemoryStream out;
    out.Write(bytes);
    out.SetPosition(0);
    SaveStreamToIni(out, path, section, "Property");
    TMemoryStream in;
    LoadStreamFromIni(in, path, section, "Property");
    FUZZ_CHECK(in.Bytes() == bytes);
    return 0;
}
