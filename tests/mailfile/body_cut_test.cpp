/*
 * Runs one set of mail texts through two routes to the body, the line callback of ForEachBodyLine
 * and a full TGetQib load, and requires equal lines and equal header fields. The reader's result
 * is the yardstick, so nothing here spells out what the lines should be, just that both routes
 * agree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "body_cut.h"
#include "get_qib.h"

namespace {

std::vector<std::string> StreamedBody(const std::string& text, MailHeaderFields& fields) {
    std::vector<std::string> lines;
    // Each view is copied into an owning string, because the vector outlives the callback and
    // perhaps the storage behind the view.
    ForEachBodyLine(text, fields, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

}  // namespace

// The streamed body must be line for line what a full load of the reader keeps.
TEST(ForEachBodyLine, SameLinesAndFieldsAsTheFullReader) {
    const std::string cases[] = {
        "",
        "\r\n\r\n",
        "no header end at all\nContent-Type: stops here\nnot shown",
        "Subject: s\r\nFrom: \"A\" <a@x>\r\n\r\nline 1\r\n\r\nline 3\r\n",
        "Subject: cr only\rDate: 1 Jan 2003 00:00:00 +0900\r\rbody\r",
        "Subject: lf\n\nbody\n\n\n",
        "Subject: nul\r\n\r\nbefore\0after\r\n",
        "Content-Transfer-Encoding: base64\r\n\r\nGyRCJDMkcyRLJEEkTxsoQg==\r\n",
        "Content-Transfer-Encoding: quoted-printable\r\n\r\n=1B$B$3=1B(B soft=\r\n",
        "Subject: multi\r\n\r\n------=_NextPart_1\r\nContent-Type: text/plain\r\n\r\nbody\r\n------=_NextPart_1--\r\n",
        "Subject: mac\r\n\r\nMS_Mac_OE preamble\r\n\r\nreal body\r\n",
        "\x1B$B$3$s\x1B(B\r\n\r\n\x1B$B$K$A$O\x1B(B\r\nNextPart stops\r\n",
    };
    for (const std::string& text : cases) {
        TGetQib reader;
        reader.HeaderOnly = false;
        reader.LoadFromText(text);
        MailHeaderFields fields;
        // StreamedBody fills fields while it runs, so this check has to come before the four that
        // read them.
        EXPECT_EQ(StreamedBody(text, fields), reader.Lines()) << text;
        EXPECT_EQ(fields.Subject, reader.Subject) << text;
        EXPECT_EQ(fields.FromName, reader.FromName) << text;
        EXPECT_EQ(fields.FromAddress, reader.FromAddress) << text;
        EXPECT_EQ(fields.Date, reader.Date) << text;
    }
}
