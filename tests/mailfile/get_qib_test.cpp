#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "errors.h"
#include "get_qib.h"

namespace {

const std::string kJisName = "=?ISO-2022-JP?B?GyRCOzNFRBsoQg==?=";  // 山田 in an encoded word
const std::string kSjisName = "\x8E\x52\x93\x63";                   // 山田 in Shift_JIS

std::vector<std::string> BodyOf(const std::string& text) {
    TGetQib reader;
    reader.LoadFromText(text);
    return reader.Lines();
}

}  // namespace

TEST(TGetQib, SenderLines) {
    struct Case {
        std::string line;
        std::string name;
        std::string address;
    } cases[] = {
        {"From: \"" + kJisName + "\" <yamada@example.jp>", kSjisName, "yamada@example.jp"},
        {"From: \"Taro Yamada\" <taro@example.jp>", "Taro Yamada", "taro@example.jp"},
        {"From: Taro Yamada <taro@example.jp>", "No Name", "taro@example.jp"},
        {"From: taro@example.jp", "No Name", ""},
        {"FROM: \"A\" <a@x>", "A", "a@x"},
        {"From: \"\" <a@x", "", ""},  // an empty quoted name loses both quotes
        {"From: <a@x> \"one quote", "No Name", "a@x"},
        {"From: >a@x<", "No Name", ""},
        {"from", "No Name", ""},
        // Decoding can leave a lone quote, which is both first and last byte.
        {"From: \"=?ISO-2022-JP?B?\" x", "", ""},
    };
    for (const auto& c : cases) {
        TGetQib reader;
        reader.HeaderOnly = true;
        reader.LoadFromText(c.line + "\r\n\r\nbody\r\n");
        EXPECT_EQ(reader.FromName, c.name) << c.line;
        EXPECT_EQ(reader.FromAddress, c.address) << c.line;
    }
}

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
    EXPECT_DOUBLE_EQ(reader.Date, 39462 + (10 * 3600 + 20 * 60 + 30) / 86400.0);
    reader.LoadFromText("Subject: x\n\n");
    EXPECT_EQ(reader.Date, 0);
}

TEST(TGetQib, HeaderOnlyStopsAtFirstEmptyLine) {
    TGetQib reader;
    reader.HeaderOnly = true;
    reader.LoadFromText("Subject: a\r\nX-Other: 1\r\n\r\nSubject: body line\r\n");
    EXPECT_EQ(reader.Subject, " a");
    EXPECT_EQ(reader.Lines(), (std::vector<std::string>{"Subject: a", "X-Other: 1"}));
    // No empty line at all: every line is read and the second pass runs.
    reader.LoadFromText("Subject: a\nSubject: b\nContent-Type: text/plain\nx\n");
    EXPECT_EQ(reader.Subject, " b");
    EXPECT_EQ(reader.Lines(), (std::vector<std::string>{"Subject: a", "Subject: b"}));
}

TEST(TGetQib, BodyExtent) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> body;
    } cases[] = {
        {"plain", "Subject: s\r\n\r\none\r\ntwo\r\nthree\r\n", {"one", "two", "three"}},
        {"two empty lines", "Subject: s\n\n\nbody\n", {"", "body"}},
        {"marker ends body", "S: s\n\na\nsee NextPart here\nb\n", {"a"}},
        {"Content-Type ends body", "S: s\n\na\nxContent-Typex\nb\n", {"a"}},
        // Without a line after the empty one the first pass never cuts.
        {"nothing after the header", "Subject: s\n\n", {"Subject: s", ""}},
        {"empty file", "", {}},
        {"no empty line", "Subject: s\nX: y\n", {"Subject: s", "X: y"}},
        {"preamble before boundary",
         "Content-Type: multipart/mixed\n\nThis is a multi-part message.\n\n------=_NextPart_000\n"
         "Content-Type: text/plain\n\nbody\n",
         {"This is a multi-part message.", ""}},
        {"parts straight after header, no empty line in parts",
         "Subject: s\nX: y\n\n------=_NextPart_000\nContent-Type: text/plain\ntext\n------=_NextPart_000--\n",
         {"Subject: s", "X: y", ""}},
        {"Mac OE part",
         "Subject: s\n\n--MS_Mac_OE_3071\nContent-Transfer-Encoding: quoted-printable\n\npart=3Dtext=\nnext\n"
         "--MS_Mac_OE_3071--\n",
         {"part=text=", "next"}},
        {"boundary then blank then text",
         "S: s\n\n------=_NextPart_1\n\nx\n\ny\n", {"y"}},
    };
    for (const auto& c : cases) EXPECT_EQ(BodyOf(c.text), c.body) << c.what;
}

TEST(TGetQib, BodyDecoding) {
    // Base64 lines decode one by one, then ISO-2022-JP.
    EXPECT_EQ(BodyOf("Content-Transfer-Encoding: base64\n\nGyRCJCIbKEI=\nQUJD\n"),
              (std::vector<std::string>{"\x82\xA0", "ABC"}));
    EXPECT_EQ(BodyOf("Content-Transfer-Encoding: Quoted-Printable\n\na=3Db=\nc\n"),
              (std::vector<std::string>{"a=b=", "c"}));
    EXPECT_EQ(BodyOf("Subject: s\n\n\x1B$B$\"\x1B(B x\n"), (std::vector<std::string>{"\x82\xA0 x"}));
    // The letter found later in a multipart body applies to every kept line.
    EXPECT_EQ(BodyOf("S: s\n\n--MS_Mac_OE_1\nContent-Transfer-Encoding: base64\n\nQUJD\n"),
              (std::vector<std::string>{"ABC"}));
}

TEST(TGetQib, LoadFromFileReplacesFieldsAndKeepsThemOnFailure) {
    const auto dir = std::filesystem::temp_directory_path() / "get_qib_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "folder.qib");
    std::ofstream(dir / "a.qib", std::ios::binary) << "From: \"A\" <a@x>\r\nSubject: first\r\n\r\nbody\r\n";
    std::ofstream(dir / "b.qib", std::ios::binary).write("Subject: second\r\n\r\nb\0ignored\r\n", 30);

    TGetQib reader;
    reader.LoadFromFile((dir / "a.qib").string());
    EXPECT_EQ(reader.FromName, "A");
    reader.LoadFromFile((dir / "b.qib").string());
    EXPECT_EQ(reader.FromName, "");
    EXPECT_EQ(reader.FromAddress, "");
    EXPECT_EQ(reader.Subject, " second");
    EXPECT_EQ(reader.Lines(), std::vector<std::string>{"b"});  // a NUL ends the text

    for (const char* bad : {"missing.qib", "folder.qib"}) {
        const std::string path = (dir / bad).string();
        try {
            reader.LoadFromFile(path);
            ADD_FAILURE() << bad;
        } catch (const toolkit::FileOpenError& e) {
            EXPECT_EQ(e.fileName(), path);
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
        }
        EXPECT_EQ(reader.Subject, " second");
        EXPECT_EQ(reader.Lines(), std::vector<std::string>{"b"});
    }
    std::filesystem::remove_all(dir);
}
