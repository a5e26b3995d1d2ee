/*
 * Pins what TGetQib makes of a mail: sender, subject, date and the lines it keeps, from text and
 * from files. The tests set HeaderOnly, where they want it, before loading and read the fields
 * afterwards; a reader used twice shows that a load replaces the earlier values. A file that can't
 * be opened must raise FileOpenError and leave the previous result whole.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "errors.h"
#include "get_qib.h"

namespace {

const std::string kJisName = "=?ISO-2022-JP?B?GyRCOzNFRBsoQg==?=";  // 山田 in an encoded word
const std::string kSjisName = "\x8E\x52\x93\x63";                   // 山田 in Shift_JIS

// HeaderOnly stays at its default, under which Lines() holds the body without the header.
std::vector<std::string> BodyOf(const std::string& text) {
    TGetQib reader;
    reader.LoadFromText(text);
    return reader.Lines();
}

}  // namespace

// The address comes out without its angle brackets, even when one is missing or they are reversed.
// "No Name" stands in when the From field has an address but no usable name; without a From field
// both values stay empty.
TEST(TGetQib, SenderLines) {
    struct Case {
        std::string line;
        std::string name;
        std::string address;
    } cases[] = {
        {"From: \"" + kJisName + "\" <yamada@example.jp>", kSjisName, "yamada@example.jp"},
        {"From: \"Taro Yamada\" <taro@example.jp>", "Taro Yamada", "taro@example.jp"},
        {"From: Taro Yamada <taro@example.jp>", "Taro Yamada", "taro@example.jp"},
        {"From: taro@example.jp", "No Name", "taro@example.jp"},
        {"FROM: \"A\" <a@x>", "A", "a@x"},
        {"From: \"\" <a@x", "No Name", "a@x"},  // an empty quoted name; the address cut short
        {"From: <a@x> \"one quote", "No Name", "a@x"},
        {"From: >a@x<", "No Name", "a@x"},
        {"from", "", ""},  // no colon: no From field
        // A word never closed stays as written.
        {"From: \"=?ISO-2022-JP?B?\" x", "=?ISO-2022-JP?B?", "x"},
    };
    for (const auto& c : cases) {
        // A new reader for each case keeps the sender of an earlier one from passing for this
        // one's.
        TGetQib reader;
        reader.HeaderOnly = true;
        reader.LoadFromText(c.line + "\r\n\r\nbody\r\n");
        EXPECT_EQ(reader.FromName, c.name) << c.line;
        EXPECT_EQ(reader.FromAddress, c.address) << c.line;
    }
}

// The subject is all that follows the colon, leading space included, so "Subject: Hello" gives "
// Hello" and a bare "Subject:" gives an empty string.
TEST(TGetQib, SubjectAndDateLines) {
    struct Case {
        std::string line;
        std::string subject;
    } cases[] = {
        {"Subject: Hello", " Hello"},
        {"SUBJECT: Hello", " Hello"},
        {"Subject:", ""},
        {"Subject: ", " "},
        {"Subject: Re: =?ISO-2022-JP?B?GyRCOzNFRBsoQg==?= san", " Re: " + kSjisName + " san"},
        {"Subject: \x82\xA0\x5C", " \x82\xA0\x5C"},
    };
    for (const auto& c : cases) {
        TGetQib reader;
        reader.HeaderOnly = true;
        reader.LoadFromText(c.line + "\n");
        EXPECT_EQ(reader.Subject, c.subject) << c.line;
    }
    TGetQib reader;
    reader.HeaderOnly = true;
    reader.LoadFromText("Date: Tue, 15 Jan 2008 10:20:30 +0900\n\n");
    // Days count from 30 December 1899, which puts 15 January 2008 at 39462; 10:20:30 is 37230
    // seconds, or about 0.4309 of a day. The expected fraction is the clock time as it stands
    // beside +0900.
    EXPECT_DOUBLE_EQ(reader.Date, 39462 + (10 * 3600 + 20 * 60 + 30) / 86400.0);
    // The reader still holds the date from the load before, so 0 shows that a mail without a Date
    // field clears it.
    reader.LoadFromText("Subject: x\n\n");
    EXPECT_EQ(reader.Date, 0);
}

TEST(TGetQib, HeaderOnlyStopsAtFirstEmptyLine) {
    TGetQib reader;
    reader.HeaderOnly = true;
    // The second Subject lies after the empty line. Read as a header field it would replace the
    // first, since a later field wins, as the next load shows.
    reader.LoadFromText("Subject: a\r\nX-Other: 1\r\n\r\nSubject: body line\r\n");
    EXPECT_EQ(reader.Subject, " a");
    EXPECT_EQ(reader.Lines(), (std::vector<std::string>{"Subject: a", "X-Other: 1"}));
    // No empty line at all: every line is the header's.
    reader.LoadFromText("Subject: a\nSubject: b\nContent-Type: text/plain\n");
    EXPECT_EQ(reader.Subject, " b");
    EXPECT_EQ(reader.Lines(), (std::vector<std::string>{"Subject: a", "Subject: b", "Content-Type: text/plain"}));
}

// Only the first empty line ends the header, so a second one is the first line of the body. In a
// multipart mail the preamble, the boundary marks and the part's own fields are left out.
TEST(TGetQib, BodyExtent) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> body;
    } cases[] = {
        {"plain", "Subject: s\r\n\r\none\r\ntwo\r\nthree\r\n", {"one", "two", "three"}},
        {"two empty lines", "Subject: s\n\n\nbody\n", {"", "body"}},
        // Words that once ended the body are text like any other.
        {"a line that mentions NextPart", "S: s\n\na\nsee NextPart here\nb\n", {"a", "see NextPart here", "b"}},
        {"a line that mentions Content-Type", "S: s\n\na\nxContent-Typex\nb\n", {"a", "xContent-Typex", "b"}},
        {"nothing after the header", "Subject: s\n\n", {}},
        {"empty file", "", {}},
        {"no empty line: all header", "Subject: s\nX: y\n", {}},
        {"any boundary, a preamble",
         "Content-Type: multipart/mixed; boundary=\"b1\"\n\nThis is a multi-part message.\n\n--b1\n"
         "Content-Type: text/plain\n\nbody\n--b1--\n",
         {"body"}},
        {"Outlook Express boundary",
         "Content-Type: multipart/mixed;\n\tboundary=\"----=_NextPart_000_0001\"\n\n------=_NextPart_000_0001\n"
         "Content-Type: text/plain\n\ntext\n------=_NextPart_000_0001--\n",
         {"text"}},
        // Without a multipart type, boundary-like lines are text.
        {"no multipart type", "Subject: s\n\n--MS_Mac_OE_3071\nx\n", {"--MS_Mac_OE_3071", "x"}},
    };
    for (const auto& c : cases) EXPECT_EQ(BodyOf(c.text), c.body) << c.what;
}

TEST(TGetQib, BodyDecoding) {
    // Transfer encodings are undone over the whole part, then ISO-2022-JP.
    EXPECT_EQ(BodyOf("Content-Transfer-Encoding: base64\n\nGyRCJCIb\nKEIgQUJD\n"),
              (std::vector<std::string>{"\x82\xA0 ABC"}));
    // "=3D" becomes '=' and the '=' at the line end joins the next line, so "a", "=", "b" and "c"
    // make "a=bc".
    EXPECT_EQ(BodyOf("Content-Transfer-Encoding: Quoted-Printable\n\na=3Db=\nc\n"),
              (std::vector<std::string>{"a=bc"}));
    EXPECT_EQ(BodyOf("Subject: s\n\n\x1B$B$\"\x1B(B x\n"), (std::vector<std::string>{"\x82\xA0 x"}));
}

TEST(TGetQib, LoadFromFileReplacesFieldsAndKeepsThemOnFailure) {
    const auto dir = std::filesystem::temp_directory_path() / "get_qib_test";
    // Clears what an aborted earlier run may have left; a directory that isn't there is no error.
    std::filesystem::remove_all(dir);
    // folder.qib is a directory, so the path exists but can't be read as a mail.
    std::filesystem::create_directories(dir / "folder.qib");
    // The stream is a temporary, closed at the end of the statement, so the bytes are on file
    // before the reader opens it.
    std::ofstream(dir / "a.qib", std::ios::binary) << "From: \"A\" <a@x>\r\nSubject: first\r\n\r\nbody\r\n";
    // The length is given because operator<< would stop at the NUL: 15 bytes of subject, 4 of line
    // breaks, then "b", the NUL, "ignored" and the final break make 30.
    std::ofstream(dir / "b.qib", std::ios::binary).write("Subject: second\r\n\r\nb\0ignored\r\n", 30);

    TGetQib reader;
    reader.LoadFromFile((dir / "a.qib").string());
    EXPECT_EQ(reader.FromName, "A");
    reader.LoadFromFile((dir / "b.qib").string());
    EXPECT_EQ(reader.FromName, "");
    EXPECT_EQ(reader.FromAddress, "");
    EXPECT_EQ(reader.Subject, " second");
    EXPECT_EQ(reader.Lines(), std::vector<std::string>{"bignored"});  // a NUL is dropped, not the end

    for (const char* bad : {"missing.qib", "folder.qib"}) {
        const std::string path = (dir / bad).string();
        try {
            reader.LoadFromFile(path);
            // Reached only when the load did not throw.
            ADD_FAILURE() << bad;
        } catch (const toolkit::FileOpenError& e) {
            EXPECT_EQ(e.fileName(), path);
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
        }
        // The failed load must not have touched the fields or lines of b.qib.
        EXPECT_EQ(reader.Subject, " second");
        EXPECT_EQ(reader.Lines(), std::vector<std::string>{"bignored"});
    }
    std::filesystem::remove_all(dir);
}
