/*
 * Checks the text that BodyText picks out of a whole mail: which part is shown, and how its
 * transfer encoding, charset and flowed lines are undone. Mails are put together from kHeader,
 * some of them through Alternative, and Body turns the result into UTF-8 for comparison. One test
 * holds BodyText against the lines of TGetQib, and the last one feeds it deep nesting, a huge
 * charset name and broken UTF-8.
 */
#include <gtest/gtest.h>

#include <string>

#include "body_text.h"
#include "get_qib.h"
#include "sjis_unicode.h"
#include "text_lines.h"

namespace {

// The body as UTF-8, so that the expectations read as text.
std::string Body(const std::string& mail) { return toolkit::SjisToUtf8(mailbody::BodyText(mail)); }

// Ends after a complete line but without the empty line that closes a header, so a case can append
// more fields. A case that adds none has to supply the empty line itself, which is why some bodies
// start with a bare line break.
const std::string kHeader = "From: a@example.jp\r\nSubject: s\r\nMIME-Version: 1.0\r\n";

// Puts the plain part first and the HTML part second; each brings its own fields, empty line and
// content. The preamble lands directly before the first boundary mark, so it must end in a line
// break or the mark would not start a line.
std::string Alternative(const std::string& boundary, const std::string& plainPart, const std::string& htmlPart,
                        const std::string& preamble = "") {
    // With boundary "b" the marks come out as --b, --b and the closing --b--. The quotes around
    // the value are needed for boundaries holding '=', which MIME does not allow in a bare
    // parameter value.
    return kHeader + "Content-Type: multipart/alternative; boundary=\"" + boundary + "\"\r\n\r\n" + preamble + "--" +
           boundary + "\r\n" + plainPart + "\r\n--" + boundary + "\r\n" + htmlPart + "\r\n--" + boundary + "--\r\n";
}

}  // namespace

// What a user must see of today's mail from every client.
TEST(BodyText, RealShapes) {
    const std::string html = "Content-Type: text/html; charset=UTF-8\r\n\r\n<div>HTML version</div>\r\n";
    // Some mails split a character across a line end, which goes wrong if each line is decoded by
    // itself. The iPhone case ends a line with E3 81 and a soft break and starts the next with 8C;
    // only the joined three bytes make a UTF-8 character.
    struct Case {
        const char* what;
        std::string mail;
        std::string body;
    } cases[] = {
        {"Gmail: alternative, base64 UTF-8 with an emoji",
         Alternative("000000000000a1b2c3",
                     "Content-Type: text/plain; charset=\"UTF-8\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                     "44GT44KT44Gr44Gh44Gv44CB5bGx55Sw44Gn44GZ44CCCuS8muitsOOB\r\nruS7tiDwn5iACg==",
                     html),
         "こんにちは、山田です。\n会議の件 😀"},
        {"Outlook: a preamble, ISO-2022-JP text",
         Alternative("----=_NextPart_000_0012_01D9",
                     "Content-Type: text/plain;\r\n\tcharset=\"iso-2022-jp\"\r\nContent-Transfer-Encoding: 7bit\r\n\r\n"
                     "\x1B$BM=Dj\x1B(B\r\n",
                     html, "This is a multi-part message in MIME format.\r\n\r\n"),
         "予定"},
        {"iPhone: quoted-printable across a character",
         kHeader + "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
                   "=E3=81=82=E3=82=8A=E3=81=\r\n=8C=E3=81=A8=E3=81=86\r\n",
         "ありがとう"},
        {"base64 ISO-2022-JP broken across lines inside a character",
         kHeader + "Content-Type: text/plain; charset=ISO-2022-JP\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                   "GyRCOiNGfCRPQDIk\r\nbCEjGyhCDQobJEJMQEZ8JE8xKyEjGyhCDQo=\r\n",
         "今日は晴れ。\n明日は雨。"},
        {"ISO-2022-JP run across a line end",
         kHeader + "Content-Type: text/plain; charset=ISO-2022-JP\r\n\r\n\x1B$BM=\r\nDj\x1B(B\r\n", "予\n定"},
        {"EUC-JP, with half-width kana", kHeader + "Content-Type: text/plain; charset=EUC-JP\r\n\r\n"
                                                   "\xC6\xFC\xCB\xDC\xB8\xEC \x8E\xB6\x8E\xC5\r\n",
         "日本語 ｶﾅ"},
        {"carrier Shift_JIS half-width kana stay as written",
         kHeader + "Content-Type: text/plain; charset=Shift_JIS\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
                   "\xB7\xAC\xDD\xCD\xDF\xB0\xDD\r\n",
         "ｷｬﾝﾍﾟｰﾝ"},
        {"carrier ISO-2022-JP half-width kana join their marks",
         kHeader + "Content-Type: text/plain; charset=ISO-2022-JP\r\n\r\n\x1B(I7,]M_0]\x1B(B\r\n", "キャンペーン"},
        {"Latin-1 words", kHeader + "Content-Type: text/plain; charset=ISO-8859-1\r\n"
                                    "Content-Transfer-Encoding: quoted-printable\r\n\r\nCaf=E9 cr=E8me\r\n",
         "Café crème"},
        {"Korean", kHeader + "Content-Type: text/plain; charset=euc-kr\r\n\r\n\xBE\xC8\xB3\xE7\xC7\xCF\xBC\xBC\xBF\xE4\r\n",
         "안녕하세요"},
        {"no charset: UTF-8 found", kHeader + "\r\n\xE6\x97\xA5\xE6\x9C\xAC\r\n", "日本"},
        {"declared ISO-2022-JP, written in Shift_JIS", kHeader + "Content-Type: text/plain; charset=iso-2022-jp\r\n\r\n"
                                                                 "\x93\xFA\x96\x7B\r\n",
         "日本"},
        {"nested: mixed, alternative, attachment",
         kHeader + "Content-Type: multipart/mixed; boundary=outer\r\n\r\n--outer\r\n"
                   "Content-Type: multipart/alternative; boundary=inner\r\n\r\n--inner\r\n"
                   "Content-Type: text/html\r\n\r\n<p>rich</p>\r\n--inner\r\n"
                   "Content-Type: text/plain\r\n\r\nplain\r\n--inner--\r\n--outer\r\n"
                   "Content-Type: application/pdf; name=a.pdf\r\nContent-Transfer-Encoding: base64\r\n\r\nJVBERi0=\r\n"
                   "--outer--\r\n",
         "plain"},
        {"a body that mentions Content-Type and NextPart",
         kHeader + "\r\nSet Content-Type: text/plain here.\r\n------=_NextPart is a boundary.\r\nend\r\n",
         "Set Content-Type: text/plain here.\n------=_NextPart is a boundary.\nend"},
        {"no text part: no bytes of the attachment",
         kHeader + "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: image/png\r\n"
                   "Content-Transfer-Encoding: base64\r\n\r\niVBORw0KGgo=\r\n--b--\r\n",
         ""},
        {"a text part meant as an attachment is not the body",
         kHeader + "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: text/plain; name=log.txt\r\n"
                   "Content-Disposition: attachment; filename=log.txt\r\n\r\nlog\r\n--b--\r\n",
         ""},
        {"format=flowed, quotes and a signature",
         kHeader + "Content-Type: text/plain; charset=UTF-8; format=flowed\r\n\r\n"
                   "This line goes \r\non here.\r\n> quoted \r\n> more\r\n -- stuffed\r\n-- \r\nsig\r\n",
         "This line goes on here.\n> quoted more\n-- stuffed\n-- \nsig"},
        {"format=flowed with delsp", kHeader + "Content-Type: text/plain; charset=UTF-8; format=flowed; delsp=yes\r\n\r\n"
                                              "\xE6\x97\xA5 \r\n\xE6\x9C\xAC\r\n",
         "日本"},
    };
    // In the flowed case a trailing space joins a line to the next, so "This line goes " and "on
    // here." become one, and the single space that starts " -- stuffed" is dropped. The mark "-- "
    // also ends in a space, yet stays a line of its own. With delsp=yes the trailing space goes
    // too, so the two characters meet.
    for (const auto& c : cases) EXPECT_EQ(Body(c.mail), c.body) << c.what;
}

// The body view, the print job's reader and the search read the same lines.
TEST(BodyText, ReaderKeepsTheSameLines) {
    // The '=' at the line end is a soft break, so "one" and " two" form one line, while the empty
    // line before "three" is kept as an empty string.
    const std::string mail = kHeader + "Content-Transfer-Encoding: quoted-printable\r\n\r\none=\r\n two\r\n\r\nthree\r\n";
    TGetQib reader;
    reader.LoadFromText(mail);
    std::vector<std::string> lines;
    toolkit::ForEachLine(mailbody::BodyText(mail), [&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(reader.Lines(), lines);
    // The check above would also pass if both routes were wrong in the same way, so the expected
    // lines are written out once here.
    EXPECT_EQ(lines, (std::vector<std::string>{"one two", "", "three"}));
}

// Hostile mails end in bounded time with some text or none.
TEST(BodyText, HostileMailsAreBounded) {
    // Level i opens with its own mark and declares the next boundary: --b0 names b1, --b1 names
    // b2, up to b5000. None is ever closed, so a parser that recursed once per level without a
    // limit would use stack in step with the nesting.
    std::string deep = kHeader + "Content-Type: multipart/mixed; boundary=b0\r\n\r\n";
    for (int i = 0; i < 5000; ++i)
        deep += "--b" + std::to_string(i) + "\r\nContent-Type: multipart/mixed; boundary=b" + std::to_string(i + 1) + "\r\n\r\n";
    deep += "text\r\n";
    // Only the lack of an exception is asked for; the text that comes out is left open.
    EXPECT_NO_THROW(mailbody::BodyText(deep));
    const std::string longCharset =
        kHeader + "Content-Type: text/plain; charset=" + std::string(1 << 20, 'x') + "\r\n\r\nabc\r\n";
    // The charset name is 1,048,576 characters long and names nothing usable, yet the body must
    // still be read.
    EXPECT_EQ(Body(longCharset), "abc");
    // FF and FE can't begin a UTF-8 character, so each gives its own U+FFFD, while E3 81 is a good
    // start cut short and gives one for the pair. The literals are split before "a" because a hex
    // escape would take that letter as one more digit.
    EXPECT_EQ(Body(kHeader + "Content-Type: text/plain; charset=utf-8\r\n\r\n\xFF\xFE" "a\xE3\x81\r\n"), "\xEF\xBF\xBD\xEF\xBF\xBD" "a\xEF\xBF\xBD");
}
