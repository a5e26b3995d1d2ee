// Header-only reads stop early, and give exactly what reading the whole file gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "get_qib.h"
#include "temp_folder.h"
#include "text_file.h"

using namespace std::string_literals;

namespace {

struct Seen {
    std::vector<std::string> lines;
    std::string subject, name, address;
    double date;
    bool operator==(const Seen&) const = default;
};

Seen HeaderOf(TGetQib& reader) { return {reader.Lines(), reader.Subject, reader.FromName, reader.FromAddress, reader.Date}; }

// The header as the scan reads it from the file, and as a whole read gives it.
void ExpectSameAsWholeRead(const TempFolder& folder, const std::string& name, const std::string& bytes) {
    folder.Write(name, bytes);
    const std::string path = folder.dir() + name;
    TGetQib partial;
    partial.HeaderOnly = true;
    partial.LoadFromFile(path);
    TGetQib whole;
    whole.HeaderOnly = true;
    whole.LoadFromText(toolkit::ReadWholeFile(path));
    EXPECT_EQ(HeaderOf(partial), HeaderOf(whole)) << name << " (" << bytes.size() << " bytes)";
}

const std::string kHeader = "From: \"Taro\" <taro@example.jp>\r\nSubject: Hello\r\nDate: Tue, 15 Apr 2003 18:00:00 +0900\r\n";

}  // namespace

TEST(HeaderRead, SameAsTheWholeFileWhereverItsEndFalls) {
    TempFolder folder("header_read");
    const std::string body(20000, 'b');
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"crlf", kHeader + "\r\n" + body},
        {"lf_only", "Subject: lf\nFrom: <a@b>\n\nbody\n"},
        {"cr_only", "Subject: cr\rFrom: <a@b>\r\rbody\r"},
        {"lf_then_cr", "Subject: mixed\n\rbody"},
        {"starts_with_break", "\r\nSubject: never read\r\n"},
        {"no_empty_line", kHeader + std::string(9000, 'x') + "\r\nSubject: late\r\n"},
        {"nul_in_header", "Subject: before\r\nX: a\0b\r\nSubject: after\r\n\r\nbody"s},
        {"nul_after_header", kHeader + "\r\nbody\0Subject: hidden\r\n"s},
        {"final_cr", "Subject: last\r"},
        {"huge_header", "Subject: big\r\n" + std::string(10 << 20, 'h') + "\r\nFrom: <late@x>\r\n\r\nbody"},
    };
    for (Case& c : cases) ExpectSameAsWholeRead(folder, c.name, c.bytes);
    // A line break, and the header's end, split across every offset around the first chunk.
    for (std::size_t end = 4085; end <= 4100; ++end) {
        std::string text = "Subject: split\r\nX-Pad: ";
        text += std::string(end - text.size() - 1, 'p');
        const std::string tail = std::to_string(end);
        ExpectSameAsWholeRead(folder, "crlf" + tail, text + "\r\nFrom: <in@header>\r\n\r\nFrom: <not@header>\r\n" + body);
        ExpectSameAsWholeRead(folder, "cr" + tail, text + "\rFrom: <in@header>\r\rFrom: <not@header>\r" + body);
        ExpectSameAsWholeRead(folder, "end" + tail, text + "\r\n\r\nFrom: <not@header>\r\n" + body);
    }
}

TEST(HeaderRead, StopsSoonAfterTheHeader) {
    TempFolder folder("header_stop");
    folder.Write("m.qib", kHeader + "\r\n" + std::string(1 << 20, 'b'));
    EXPECT_LE(toolkit::ReadFileHead(folder.dir() + "m.qib").size(), 4096u);
    folder.Write("none.qib", std::string(100000, 'x'));
    EXPECT_EQ(toolkit::ReadFileHead(folder.dir() + "none.qib").size(), 100000u);  // no header end: all of it
}
