/*
 * Feeds hand-written mails to a scan for text parts and compares what comes out as bytes after
 * transfer decoding. ScanTextParts splits a mail into parts, AppendTransferDecoded then undoes the
 * transfer encoding of a part, and Scanned runs the two in that order and folds a refusal of
 * either into nullopt. One test lists mails the scan must answer, the other mails it must decline.
 * An empty list is an answer, not a refusal.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "raw_text_parts.h"

namespace {

using mailbody::RawTextPart;
using mailbody::TransferEncoding;

// Ends after a complete field line, so a case can add more fields or close the header with one
// more \r\n.
const std::string kHead = "From: a@example.jp\r\nSubject: s\r\nMIME-Version: 1.0\r\n";

// Both arguments bring their own header fields and blank line. The \r\n before a boundary line is
// added here, so a part that ends without a line break must come back without one.
std::string Alternative(const std::string& first, const std::string& second) {
    return kHead + "Content-Type: multipart/alternative; boundary=\"b1\"\r\n\r\npreamble\r\n--b1\r\n" + first +
           "\r\n--b1\r\n" + second + "\r\n--b1--\r\nepilogue\r\n";
}

const std::string kPlainB64 = "Content-Type: text/plain; charset=\"UTF-8\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                              "5pel5pys\r\n";  // 日本
const std::string kHtmlQp = "Content-Type: text/html; charset=UTF-8\r\nContent-Transfer-Encoding: quoted-printable\r\n"
                            "\r\n<div>=E6=97=A5</div>\r\n";

// The decoded contents of the parts the scan finds; nullopt when it declines.
std::optional<std::vector<std::string>> Scanned(const std::string& mail) {
    std::vector<RawTextPart> parts;
    // A declined mail must not look like one without text: the first gives nullopt, the second an
    // empty vector.
    if (!mailbody::ScanTextParts(mail, parts)) return std::nullopt;
    std::vector<std::string> texts;
    for (const RawTextPart& part : parts) {
        std::string text;
        if (!mailbody::AppendTransferDecoded(part, text)) return std::nullopt;
        // The charset goes in front as the scan reports it, so a part that declares none starts
        // with a bare |. The text keeps its own bytes; nothing here converts it to UTF-8.
        texts.push_back(part.charset + "|" + text);
    }
    return texts;
}

}  // namespace

TEST(RawTextParts, FindsThePartsABodyCanComeFrom) {
    using Texts = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string mail;
        Texts texts;
    };
    // In the quoted-printable case =E6=97=a5 gives 日, a = before \r\n or \n joins the lines, =ZZ
    // stays as written, =3d gives =, and the cut-off =4 at the end gives nothing. In the base64
    // case the blank, the line break and the * drop out, which leaves 5pel5pys.
    const Case cases[] = {
        {"one plain text", kHead + "\r\nline one\r\nline two\r\n", {"|line one\r\nline two\r\n"}},
        {"no header fields at all", "\r\nbody", {"|body"}},
        {"alternative: the plain text, not its HTML", Alternative(kPlainB64, kHtmlQp), {"UTF-8|日本"}},
        {"HTML first", Alternative(kHtmlQp, kPlainB64), {"UTF-8|日本"}},
        {"nested in mixed, beside a PDF",
         kHead + "Content-Type: multipart/mixed; boundary=outer\r\n\r\n--outer\r\n"
                 "Content-Type: multipart/alternative; boundary=inner\r\n\r\n--inner\r\n" + kPlainB64 +
             "--inner\r\n" + kHtmlQp + "--inner--\r\n--outer\r\nContent-Type: application/pdf; name=a.pdf\r\n"
             "Content-Transfer-Encoding: base64\r\n\r\nJVBERi0=\r\n--outer--\r\n",
         {"UTF-8|日本"}},
        {"only an attachment", kHead + "Content-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n\r\niVBORw==\r\n",
         {}},
        {"the break before a boundary is the boundary's",
         Alternative("Content-Type: text/plain\r\n\r\nlast", kHtmlQp), {"|last"}},
        {"a line that only starts with a dash is text",
         Alternative("Content-Type: text/plain\r\n\r\n-- \r\nsig\r\n--b2\r\n", kHtmlQp), {"|-- \r\nsig\r\n--b2\r\n"}},
        {"a part with no header fields is plain text", Alternative("\r\nbare", kHtmlQp), {"|bare"}},
        {"folded fields", kHead + "Content-Type: text/plain;\r\n charset=iso-2022-jp\r\n\r\nx", {"iso-2022-jp|x"}},
        {"quoted-printable as the reading decodes it",
         kHead + "Content-Transfer-Encoding: Quoted-Printable\r\n\r\n=E6=97=a5 a=\r\nb=\nc =ZZ=3d=\r\n=4",
         {"|日 abc =ZZ="}},
        {"base64 skips what is not of its alphabet", kHead + "Content-Transfer-Encoding: base64\r\n\r\n5p el\r\n5p*ys\r\n",
         {"|日本"}},
    };
    for (const Case& c : cases) {
        const auto texts = Scanned(c.mail);
        // Ends the test on a decline, since the next line dereferences the optional.
        ASSERT_TRUE(texts.has_value()) << c.name;
        EXPECT_EQ(*texts, c.texts) << c.name;
    }
}

TEST(RawTextParts, DeclinesWhatOnlyTheReadingCanTell) {
    const std::string plain = "Content-Type: text/plain\r\n\r\ntext";
    const char* const names[] = {
        "HTML alone", "flowed lines", "a message in a part", "a line that starts like a boundary",
        "boundaries that start alike", "an unknown transfer encoding", "a charset in RFC 2231 form",
        "two Content-Type fields", "an inner multipart left open", "a field line without a colon",
        "no end of the header", "a plain text that is an attachment leaves the HTML beside it",
        "padding inside base64", "base64 cut short", "a digest",
    };
    // Entries pair with names by position. --b1x is declined for starting with the boundary b1 in
    // use, while --b2 in the test above is plain text. In QUJDR the first four characters give ABC
    // and the fifth leaves six bits, too few for a byte.
    const std::string mails[] = {
        kHead + "Content-Type: text/html\r\n\r\n<p>x</p>",
        kHead + "Content-Type: text/plain; format=flowed\r\n\r\nx \r\ny",
        Alternative(plain, "Content-Type: message/rfc822\r\n\r\nSubject: inner\r\n\r\nbody"),
        Alternative(plain + "\r\n--b1x", plain),
        kHead + "Content-Type: multipart/mixed; boundary=ab\r\n\r\n--ab\r\n"
                "Content-Type: multipart/alternative; boundary=abc\r\n\r\n--abc\r\n" + plain + "\r\n--abc--\r\n--ab--\r\n",
        kHead + "Content-Transfer-Encoding: x-uuencode\r\n\r\nbegin 644 a\r\n",
        kHead + "Content-Type: text/plain; charset*=utf-8''x\r\n\r\ntext",
        kHead + "Content-Type: text/plain\r\nContent-Type: text/html\r\n\r\ntext",
        kHead + "Content-Type: multipart/mixed; boundary=o\r\n\r\n--o\r\n"
                "Content-Type: multipart/alternative; boundary=i\r\n\r\n--i\r\n" + plain + "\r\n--o--\r\n",
        Alternative("Content-Type: text/plain\r\nno colon here\r\n\r\ntext", plain),
        kHead + "Content-Type: text/plain",
        Alternative("Content-Type: text/plain\r\nContent-Disposition: attachment\r\n\r\nt", kHtmlQp),
        kHead + "Content-Transfer-Encoding: base64\r\n\r\nQQ==QUJD\r\n",
        kHead + "Content-Transfer-Encoding: base64\r\n\r\nQUJDR\r\n",
        kHead + "Content-Type: multipart/digest; boundary=d\r\n\r\n--d\r\n\r\nSubject: x\r\n\r\ny\r\n--d--\r\n",
    };
    // Keeps names[i] in range; it compares the counts, not whether the two lists stand in the same
    // order.
    static_assert(std::size(names) == std::size(mails));
    for (std::size_t i = 0; i < std::size(mails); ++i) EXPECT_FALSE(Scanned(mails[i]).has_value()) << names[i];
}
