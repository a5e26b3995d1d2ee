// Header-only reads stop early, and give exactly what reading the whole file gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "get_qib.h"
#include "mail_date.h"
#include "mail_header.h"
#include "sjis_unicode.h"
#include "temp_folder.h"
#include "text_file.h"

using namespace std::string_literals;

namespace {

// All that a header read leaves in the reader, gathered so that one comparison covers the lines
// and the four values.
struct Seen {
    std::vector<std::string> lines;
    std::string subject, name, address;
    double date;
    // Compares member by member, the date exactly and without a tolerance; both reads parse the
    // same characters, so they should give the same double.
    bool operator==(const Seen&) const = default;
};

Seen HeaderOf(TGetQib& reader) { return {reader.Lines(), reader.Subject, reader.FromName, reader.FromAddress, reader.Date}; }

// The header as the scan reads it from the file, and as a whole read gives it.
void ExpectSameAsWholeRead(const TempFolder& folder, const std::string& name, const std::string& bytes) {
    // The path below is dir() and the name with nothing between, so dir() has to end in a
    // separator.
    folder.Write(name, bytes);
    const std::string path = folder.dir() + name;
    TGetQib partial;
    partial.HeaderOnly = true;
    partial.LoadFromFile(path);
    TGetQib whole;
    whole.HeaderOnly = true;
    // Given every byte at once, this reader has no chunk ends to cope with, which makes it the
    // measure for the partial read.
    whole.LoadFromText(toolkit::ReadWholeFile(path));
    EXPECT_EQ(HeaderOf(partial), HeaderOf(whole)) << name << " (" << bytes.size() << " bytes)";
}

// Stops after a complete line without the empty line, so each use decides whether and where the
// header ends.
const std::string kHeader = "From: \"Taro\" <taro@example.jp>\r\nSubject: Hello\r\nDate: Tue, 15 Apr 2003 18:00:00 +0900\r\n";

}  // namespace

TEST(HeaderRead, SameAsTheWholeFileWhereverItsEndFalls) {
    TempFolder folder("header_read");
    // Long enough for the file to go on well past a first chunk of 4096 bytes.
    const std::string body(20000, 'b');
    // Cases with a NUL carry the s suffix, since a plain literal would be cut at the NUL when made
    // into a string. The huge header puts its From field behind 10,485,760 bytes of one line,
    // where a read that gave up early would lose it.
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
        // The start is 23 bytes long and the padding brings text to end - 1. With end = 4096 that
        // is 4072 letters and 4095 bytes in all, so a CR added next is the last byte of the first
        // 4096 and its LF falls into the next chunk.
        text += std::string(end - text.size() - 1, 'p');
        const std::string tail = std::to_string(end);
        // The sender shows which way a read went wrong: without <in@header> it stopped too soon,
        // with <not@header> it ran on into the body. This and the next file put a line break at
        // the chunk's edge, the third the header's end.
        ExpectSameAsWholeRead(folder, "crlf" + tail, text + "\r\nFrom: <in@header>\r\n\r\nFrom: <not@header>\r\n" + body);
        ExpectSameAsWholeRead(folder, "cr" + tail, text + "\rFrom: <in@header>\r\rFrom: <not@header>\r" + body);
        ExpectSameAsWholeRead(folder, "end" + tail, text + "\r\n\r\nFrom: <not@header>\r\n" + body);
    }
}

TEST(HeaderRead, StopsSoonAfterTheHeader) {
    TempFolder folder("header_stop");
    folder.Write("m.qib", kHeader + "\r\n" + std::string(1 << 20, 'b'));
    // The header ends within the first few hundred bytes, so a file of over 1 MB may cost no more
    // than one chunk.
    EXPECT_LE(toolkit::ReadFileHead(folder.dir() + "m.qib").size(), 4096u);
    folder.Write("none.qib", std::string(100000, 'x'));
    EXPECT_EQ(toolkit::ReadFileHead(folder.dir() + "none.qib").size(), 100000u);  // no header end: all of it
}

// The four values as mailers write them today: folded lines, encoded words of
// every charset, names unquoted. Subject, name and address as UTF-8.
TEST(HeaderRead, ValuesOfTodaysMail) {
    // Unfolding takes out the line break and keeps the white space after it, so "s", a break and "
    // t" read as " s  t". Between two encoded words the white space goes as well, or a character
    // split between them could not be joined.
    struct Case {
        const char* what;
        std::string header;
        const char* subject;
        const char* name;
        const char* address;
    } cases[] = {
        {"Gmail: a UTF-8 character split between the folded subject's words",
         "From: Taro Yamada <taro@gmail.com>\r\nSubject: =?UTF-8?B?5Lya6K2w44Gu4w==?=\r\n =?UTF-8?B?gYrnn6XjgonjgZvjgafjgZk=?=\r\n",
         " 会議のお知らせです", "Taro Yamada", "taro@gmail.com"},
        {"Outlook", "From: =?iso-2022-jp?B?GyRCOzNFRBsoQiAbJEJCQE86GyhC?= <a@b>\r\nSubject: =?iso-2022-jp?B?GyRCOzNFRBsoQg==?=\r\n",
         " 山田", "山田 太郎", "a@b"},
        {"iPhone", "From: =?utf-8?Q?=E5=B1=B1=E7=94=B0?= <taro@icloud.com>\nSubject: Re: =?utf-8?B?8J+YgA==?=\n", " Re: 😀",
         "山田", "taro@icloud.com"},
        {"Thunderbird", "From: Taro <t@example.org>\r\nSubject: =?UTF-8?q?Caf=C3=A9_=E4=BC=9A=E8=AD=B0?=\r\n", " Café 会議",
         "Taro", "t@example.org"},
        {"a carrier's half-width kana", "Subject: =?ISO-2022-JP?B?GyhJNkA2RRsoQg==?=\r\nFrom: <k@ezweb.ne.jp>\r\n", " カタカナ",
         "No Name", "k@ezweb.ne.jp"},
        {"the name and address folded", "From: \"Yamada\r\n\tTaro\"\r\n <taro@example.jp>\r\nSubject: x\r\n", " x",
         "Yamada Taro", "taro@example.jp"},  // the folding's tab shown as a space
        {"raw UTF-8 subject", "Subject: \xE4\xBC\x9A\xE8\xAD\xB0 \xF0\x9F\x98\x80\nFrom: a@b\n", " 会議 😀", "No Name", "a@b"},
        {"raw Shift_JIS name holding 0x5C", "From: \"\x83\x5C\x83\x74\x83\x67\x95\x5C\" <s@x>\r\n", "", "ソフト表", "s@x"},
        {"an unfolded value keeps its leading space once", "Subject:\r\n  folded\r\n", "  folded", "", ""},
        {"names in any case, space before the colon; a later field wins",
         "subject : one\r\nSUBJECT: two\r\nX-Subject: no\r\nSubjects: no\r\nFrom x@mbox Sat Jan  1\r\n", " two", "", ""},
        {"a continuation of another field is not ours", "X-Note: a\r\n From: <no@x>\r\nSubject: s\r\n  t\r\n", " s  t", "",
         ""},
        {"a line of white space does not end the header", "Subject: s\r\n \r\nFrom: <a@b>\r\n\r\nFrom: <body@x>\r\n",
         " s ", "No Name", "a@b"},
    };
    // One object serves all cases, so an expected empty value also shows that the call clears what
    // the mail before had set.
    MailHeaderFields fields;
    for (const Case& c : cases) {
        // The headers end in a line break, so the one added here forms the empty line. "Subject:
        // body" would win as the later field if the reading went past it.
        ReadHeaderFields(c.header + "\r\nSubject: body\r\n", fields);
        EXPECT_EQ(toolkit::SjisToUtf8(fields.Subject), c.subject) << c.what;
        EXPECT_EQ(toolkit::SjisToUtf8(fields.FromName), c.name) << c.what;
        EXPECT_EQ(fields.FromAddress, c.address) << c.what;
    }
    // The date, folded too.
    ReadHeaderFields("Date: Tue, 15 Jan 2008\r\n 10:20:30 +0900\r\nContent-Transfer-Encoding:\r\n\tBase64\r\n\r\n", fields);
    EXPECT_EQ(fields.Date, ParseMailDate("Tue, 15 Jan 2008 10:20:30 +0900"));
    // 0 means no date, and two failed parses would pass the check above as equal.
    EXPECT_NE(fields.Date, 0);
}

TEST(HeaderRead, HostileHeadersTakeLinearTime) {
    MailHeaderFields fields;
    // One field of 1 MB folded over 100,000 lines, and one of 1 MB unfolded.
    std::string folded = "Subject: a";
    // Each round adds a folded line with one encoded word, so joining them by copying the whole
    // value every time would take quadratic time.
    for (int i = 0; i < 100000; ++i) folded += "\r\n =?UTF-8?B?5Lya?=";
    ReadHeaderFields(folded + "\r\nFrom: " + std::string(1 << 20, '<') + "\r\n\r\n", fields);
    // The leading space, "a" and the space before the first word make 3 bytes; each word adds one
    // character of two bytes in Shift_JIS, and the spaces between words are gone.
    EXPECT_EQ(fields.Subject.size(), 3 + 200000u);  // " a " and the joined words
    EXPECT_EQ(fields.FromName, "No Name");
    ReadHeaderFields("Subject: =?" + std::string(1 << 20, 'A') + "?B?YQ==?=\r\n", fields);
    // The oversized charset name makes this no encoded word, so it stays as written: the leading
    // space, "=?" and the 9 bytes after the name add up to 12.
    EXPECT_EQ(fields.Subject.size(), (1u << 20) + 12);
}
