/*
 * Checks how a stream's bytes become lines of hex digits, and how those lines are kept in an ini
 * section as a count key and numbered data keys. The first tests convert between streams and
 * string lists in memory. The rest go through a real file in a temporary folder: Save wraps bytes
 * in a stream and writes them under a fixed section and prefix, and Load reads them back into an
 * empty stream. Results are compared with the raw text of the file as well as with the reloaded
 * bytes, so an error made alike in both directions still shows.
 */
#include "hex_stream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bytes.h"
#include "errors.h"
#include "ini_file.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

TMemoryStream StreamOf(const std::string& bytes, std::size_t position = 0) {
    TMemoryStream stream;
    stream.Write(bytes);
    // Set after the write, so the code under test starts reading or overwriting at the chosen byte
    // and not where the write ended.
    stream.SetPosition(position);
    return stream;
}

std::string Pattern(std::size_t size) {
    std::string bytes;
    // The bytes run A5, AC, B3 and so on, wrapping at 256. As 7 is odd, no value repeats within
    // 256 bytes, so swapped or lost lines change the result.
    for (std::size_t i = 0; i < size; ++i) bytes.push_back(static_cast<char>(0xA5 + i * 7));
    return bytes;
}

std::string UpperHex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (const char b : bytes) {
        // Without the cast a byte such as 0xA5 could be a negative char and index before the
        // table. With it, 0xA5 gives 10 and 5, the digits "A5".
        hex.push_back(digits[static_cast<unsigned char>(b) >> 4]);
        hex.push_back(digits[static_cast<unsigned char>(b) & 15]);
    }
    return hex;
}

std::string FileText(const fs::path& path) {
    // Binary mode keeps \r\n as it stands in the file, since the expected texts spell out the line
    // ends.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A set, because directory iteration has no fixed order. Tests use it to show that a save leaves
// no extra file behind.
std::set<std::string> FolderNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

std::vector<std::string> KeysOf(const std::string& path, const std::string& section) {
    std::vector<std::string> keys;
    // Opens the file anew on each call and keeps the order in which the keys are reported, so
    // comparing with PropertyKeys checks order as well as names.
    toolkit::IniFile(path).ForEachKey(section, [&](std::string_view key, std::string_view) { keys.emplace_back(key); });
    return keys;
}

std::vector<std::string> PropertyKeys(int count) {
    std::vector<std::string> keys{"Property_c"};
    for (int i = 0; i < count; ++i) keys.push_back("Property_d" + std::to_string(i));
    return keys;
}

void Save(const std::string& bytes, const std::string& path) {
    TMemoryStream stream = StreamOf(bytes);
    SaveStreamToIni(stream, path, "StringsPrinter1", "Property");
}

std::string Load(const std::string& path, const std::string& section = "StringsPrinter1",
                 const std::string& prefix = "Property") {
    TMemoryStream stream;
    LoadStreamFromIni(stream, path, section, prefix);
    return stream.Bytes();
}

}  // namespace

TEST(StreamToHexLines, SixtyFourUpperCaseDigitsALine) {
    // Each byte takes two digits, so a line holds 32 bytes: 33 bytes make 66 digits, one line of
    // 64 and one of 2. An empty stream gives no line at all, not an empty one.
    const std::pair<std::size_t, std::vector<std::size_t>> cases[] = {
        {0, {}}, {1, {2}}, {31, {62}}, {32, {64}}, {33, {64, 2}}, {64, {64, 64}}, {65, {64, 64, 2}},
    };
    for (const auto& [size, lengths] : cases) {
        const std::string bytes = Pattern(size);
        TMemoryStream stream = StreamOf(bytes);
        toolkit::StringList lines;
        // This line must be gone afterwards: the conversion replaces the list's contents and does
        // not append.
        lines.Add("stale");
        StreamToHexLines(stream, lines);
        std::vector<std::size_t> gotLengths;
        std::string joined;
        for (const std::string& line : lines.Lines()) {
            gotLengths.push_back(line.size());
            joined += line;
        }
        EXPECT_EQ(gotLengths, lengths) << size;
        EXPECT_EQ(joined, UpperHex(bytes)) << size;
    }
    // From the stream's position on.
    TMemoryStream stream = StreamOf(Bytes({0xAA, 0xBB, 0x0C, 0xDD}), 1);
    toolkit::StringList lines;
    StreamToHexLines(stream, lines);
    // The byte before the position, AA, is left out, and 0x0C keeps its leading zero.
    EXPECT_EQ(lines.Lines(), std::vector<std::string>{"BB0CDD"});
}

TEST(HexLinesToStream, PairsOfEitherCaseNonHexAndOddEnds) {
    // One bad digit makes the whole pair a zero byte: "1G" gives 00, not 10. A digit left over at
    // a line's end becomes a byte of its own, so "ABC" gives AB 0C. It does not pair with the next
    // line: "f" then "01" gives 0F 01.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"00FFa5"}, Bytes({0x00, 0xFF, 0xA5})},
        {{"abcdef", "ABCDEF"}, Bytes({0xAB, 0xCD, 0xEF, 0xAB, 0xCD, 0xEF})},
        {{"1G", "G1", "zz", " 1"}, Bytes({0, 0, 0, 0})},
        {{"ABC"}, Bytes({0xAB, 0x0C})},
        {{"f", "", "01"}, Bytes({0x0F, 0x01})},
        {{"", ""}, ""},
    };
    for (const auto& [lines, bytes] : cases) {
        toolkit::StringList list;
        for (const std::string& line : lines) list.Add(line);
        TMemoryStream stream;
        HexLinesToStream(list, stream);
        EXPECT_EQ(stream.Bytes(), bytes) << ::testing::PrintToString(lines);
    }
    // Over the bytes at the position.
    TMemoryStream stream = StreamOf("XXXX", 1);
    toolkit::StringList list;
    list.Add("4142");
    HexLinesToStream(list, stream);
    // 41 and 42 are the letters A and B. They replace the two middle bytes, and the last X stays
    // because the stream is not cut off at the new position.
    EXPECT_EQ(stream.Bytes(), "XABX");
    EXPECT_EQ(stream.Position(), 3u);
}

TEST(SaveStreamToIni, WritesTheCountAndTheDataLines) {
    TempFolder dir("hex_save");
    const std::string path = (dir.path() / "print.ini").string();
    const std::string d32 = UpperHex(Pattern(32));
    struct Case {
        std::string bytes;
        std::string file;
    } cases[] = {
        {Pattern(32), "[StringsPrinter1]\r\nProperty_c=1\r\nProperty_d0=" + d32 + "\r\n"},
        {Pattern(33), "[StringsPrinter1]\r\nProperty_c=2\r\nProperty_d0=" + d32 + "\r\nProperty_d1=" +
                          UpperHex(Pattern(33)).substr(64) + "\r\n"},
        // The start of the printer's own stream.
        {std::string("TPF0\x0FTStringsPrinter\x0FStringsPrinter1\x0B") + "ColumnCount\x02",
         "[StringsPrinter1]\r\nProperty_c=2\r\n"
         "Property_d0=545046300F54537472696E67735072696E7465720F537472696E67735072696E\r\n"
         "Property_d1=746572310B436F6C756D6E436F756E7402\r\n"},
    };
    for (const Case& c : cases) {
        // Every case starts without a file, so the expected text includes the section header that
        // the save has to create.
        fs::remove(path);
        Save(c.bytes, path);
        EXPECT_EQ(FileText(path), c.file);
        EXPECT_EQ(Load(path), c.bytes);
        EXPECT_EQ(FolderNames(dir.path()), std::set<std::string>{"print.ini"});
    }
    // Every byte value comes back.
    std::string all;
    // These 256 bytes fill eight whole lines and include zero, CR and LF, which would break the
    // ini text if they were not written as digits.
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    Save(all, path);
    EXPECT_EQ(Load(path), all);
}

TEST(SaveStreamToIni, AShorterStreamDeletesTheStaleDataKeys) {
    TempFolder dir("hex_shorter");
    const std::string path = (dir.path() / "print.ini").string();
    dir.Write("print.ini", "[Before]\r\nb=1\r\n\r\n");
    Save(Pattern(14 * 32), path);
    EXPECT_EQ(KeysOf(path, "StringsPrinter1"), PropertyKeys(14));

    // 379 bytes: eleven full lines and one of 27 bytes, so twelve keys. Property_d12 and
    // Property_d13 from the save before must go.
    const std::string twelve(12 * 32 - 5, 'z');
    Save(twelve, path);
    EXPECT_EQ(KeysOf(path, "StringsPrinter1"), PropertyKeys(12));
    EXPECT_EQ(toolkit::IniFile(path).ReadInteger("StringsPrinter1", "Property_c", 0), 12);
    EXPECT_EQ(Load(path), twelve);

    // An empty stream removes the data altogether and writes nothing else.
    Save(Pattern(14 * 32), path);
    Save("", path);
    // The count key goes along with the data keys, while the section header and the other section
    // stay.
    EXPECT_EQ(FileText(path), "[Before]\r\nb=1\r\n\r\n[StringsPrinter1]\r\n");
    EXPECT_EQ(Load(path), "");
    EXPECT_EQ(FolderNames(dir.path()), std::set<std::string>{"print.ini"});

    // ... and creates no file.
    const std::string none = (dir.path() / "none.ini").string();
    Save("", none);
    EXPECT_FALSE(fs::exists(none));
}

TEST(SaveStreamToIni, KeepsTheRestOfTheFileByteForByte) {
    TempFolder dir("hex_keep");
    const std::string path = (dir.path() / "print.ini").string();
    dir.Write("print.ini",
              "; QIB viewer\r\n"
              "[Window]\r\n"
              "Left=10\r\n"
              "\r\n"
              "[stringsprinter1]\r\n"
              "Other = kept as is \r\n"
              "Property_c=3\r\n"
              "property_D0=00\r\n"
              "Property_d1=11\r\n"
              "Property_d2=22\r\n"
              "Property_d7=stray, beyond the old count\r\n"
              "\r\n"
              "[After]\r\n"
              "a=1\r\n");
    Save(Bytes({0xAB, 0xCD}), path);
    // Section and key names match regardless of case, and a key already there keeps its spelling,
    // as property_D0 shows. The old count of 3 sets what is deleted: d1 and d2 go, but d7 lies
    // beyond it and stays.
    EXPECT_EQ(FileText(path),
              "; QIB viewer\r\n"
              "[Window]\r\n"
              "Left=10\r\n"
              "\r\n"
              "[stringsprinter1]\r\n"
              "Other = kept as is \r\n"
              "Property_c=1\r\n"
              "property_D0=ABCD\r\n"
              "Property_d7=stray, beyond the old count\r\n"
              "\r\n"
              "[After]\r\n"
              "a=1\r\n");
}

TEST(LoadStreamFromIni, CountsThatReadNothing) {
    TempFolder dir("hex_counts");
    const std::string path = (dir.path() / "print.ini").string();
    // None of these is a positive 32-bit count: "1x" is not read as 1, and 2147483648 is one above
    // the largest value.
    const std::string counts[] = {"x", "0", "-1", "", "1x", "2147483648"};
    for (const std::string& count : counts) {
        dir.Write("print.ini", "[StringsPrinter1]\nProperty_c=" + count + "\nProperty_d0=0102\n");
        // Begins with contents and a position in the middle, so a load that cleared, rewound or
        // wrote to the stream would be noticed.
        TMemoryStream stream = StreamOf("keep", 2);
        LoadStreamFromIni(stream, path, "StringsPrinter1", "Property");
        EXPECT_EQ(stream.Bytes(), "keep") << count;
        EXPECT_EQ(stream.Position(), 2u) << count;
    }
    dir.Write("print.ini", "[StringsPrinter1]\nProperty_c=1\nProperty_d0=0102\n");
    EXPECT_EQ(Load(path, "Other"), "");
    EXPECT_EQ(Load(path, "StringsPrinter1", "Prop"), "");
    EXPECT_EQ(Load((dir.path() / "missing.ini").string()), "");
    EXPECT_EQ(Load((dir.path() / "no" / "print.ini").string()), "");
}

TEST(LoadStreamFromIni, DataKeysAsAReaderAsksForThem) {
    TempFolder dir("hex_load");
    const std::string path = (dir.path() / "print.ini").string();
    // Bytes follow the index, not the order in the file, and a missing index is skipped without a
    // filler byte. Indexes at or above the count are ignored, and so are spellings such as d00,
    // d+1 or d1x. Of two keys that differ only in case, the first one wins.
    const std::pair<const char*, std::string> cases[] = {
        {"Property_c=2\nProperty_d0=abcdef\nProperty_d1=0a", Bytes({0xAB, 0xCD, 0xEF, 0x0A})},
        {"Property_c=3\nProperty_d2=03\nProperty_d0=01", Bytes({0x01, 0x03})},  // d1 missing
        {"Property_c=1\nProperty_d0=ABC", Bytes({0xAB, 0x0C})},
        {"Property_c=1\nProperty_d0=01\nProperty_d1=02", Bytes({0x01})},
        {"Property_c=3\nProperty_d00=01\nProperty_d+1=02\nProperty_d1x=03\nProperty_d=04", ""},
        {"property_C=2\nPROPERTY_D1=02\nproperty_d0=01\nProperty_d0=ff", Bytes({0x01, 0x02})},
        {"Property_c=1000000000\nProperty_d0=0102", Bytes({0x01, 0x02})},
    };
    for (const auto& [keys, bytes] : cases) {
        dir.Write("print.ini", std::string("[StringsPrinter1]\n") + keys + "\n");
        EXPECT_EQ(Load(path, "stringsprinter1"), bytes) << keys;
    }
}

TEST(LoadStreamFromIni, HostileCountsAndLinesAreCheap) {
    TempFolder dir("hex_hostile");
    const std::string path = (dir.path() / "print.ini").string();
    const std::string big(4'000'000, 'e');
    dir.Write("print.ini", "[StringsPrinter1]\nProperty_c=2147483647\nProperty_d0=" + big +
                               "\nProperty_d5=01\nProperty_d2000000000=02\n");
    const auto start = std::chrono::steady_clock::now();
    // Four million digits give two million bytes, and d5 and d2000000000 add one each, as both
    // indexes lie below the count.
    EXPECT_EQ(Load(path).size(), big.size() / 2 + 2);
    // The old count is huge too: only the keys that exist are deleted.
    Save("\x10", path);
    // d5 and d2000000000 are below the old count and are deleted, while d0 is overwritten with the
    // new line.
    EXPECT_EQ(KeysOf(path, "StringsPrinter1"), (std::vector<std::string>{"Property_c", "Property_d0"}));
    EXPECT_EQ(Load(path), "\x10");
    // The limit covers both loads and the save. Asking for each index up to the count would mean
    // about two billion lookups, so the work has to follow the keys present.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(SaveStreamToIni, UnwritablePathsGiveTheMessage) {
    TempFolder dir("hex_unwritable");
    dir.Write("plain", "a regular file");
    // The first path lacks its folder, and the second uses a regular file as a folder.
    const std::string paths[] = {
        (dir.path() / "missing" / "print.ini").string(),
        (dir.path() / "plain" / "print.ini").string(),
    };
    for (const std::string& path : paths) {
        try {
            Save("abc", path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const toolkit::WriteError& e) {
            EXPECT_EQ(e.kind(), toolkit::ErrorKind::CannotWrite);
            EXPECT_EQ(e.fileName(), path);
            EXPECT_FALSE(e.reason().empty()) << e.what();
        }
        // Nothing to write: nothing to fail.
        EXPECT_NO_THROW(Save("", path));
    }
    // The failed saves must not create the missing folder or leave a partly written file.
    EXPECT_EQ(FolderNames(dir.path()), std::set<std::string>{"plain"});
}
