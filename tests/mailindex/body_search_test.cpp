/*
 * Checks that a body search which first looks at the raw bytes of a mail gives the same answer as
 * decoding the body and searching it. PlainBodyMatches is the slow reference; BodyMatches takes a
 * TextMatcher and a RawBodyFilter made from the same query, plus buffers that can be reused from
 * mail to mail. Two tests state the expected answers in tables, two draw random queries and mails
 * and hold the search against the reference. The random ones also count matches and mails ruled
 * out, so that they can't pass by trying only one side.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "body_text.h"
#include "mail_search.h"
#include "raw_body_filter.h"
#include "sjis_unicode.h"
#include "uni2sj.h"

namespace {

using toolkit::SjisFromUtf8;

// The plain search: the body as the view shows it, searched at once (a text
// with a line feed matches no line).
bool PlainBodyMatches(const std::string& sjisQuery, std::string_view fileText) {
    const TextMatcher matcher(sjisQuery);
    return !matcher.HoldsLineFeed() && matcher.Matches(mailbody::BodyText(fileText));
}

// Starts with fresh buffers for one search; the random tests below keep theirs over many mails, so
// what an earlier mail leaves behind is tried there.
bool QuickBodyMatches(const std::string& sjisQuery, std::string_view fileText) {
    BodyBuffers buffers;
    return BodyMatches(TextMatcher(sjisQuery), RawBodyFilter(sjisQuery), fileText, buffers);
}

// A mail, a text, and whether the body view shows the text.
struct Case {
    const char* name;
    std::string mail;
    const char* queryUtf8;
    bool found;
};

// An empty encoding leaves the field out. The mail has no Content-Type field, so the character set
// of the body has to be told from its bytes.
std::string Mail(const std::string& encoding, const std::string& body) {
    std::string mail = "From: \"A\" <a@example.jp>\r\nSubject: s\r\n";
    if (!encoding.empty()) mail += "Content-Transfer-Encoding: " + encoding + "\r\n";
    return mail + "\r\n" + body;
}

}  // namespace

TEST(BodySearch, FindsWhatTheBodyViewShows) {
    // ESC $ B ... ESC ( B around JIS X 0208 text; ESC ( I for half-width katakana.
    const std::string kaigi = "\x1B$B2q5D\x1B(B";          // 会議
    // In this mode a byte is the half-width katakana code without its high bit: > is 0x3E and
    // stands for ｾ at 0xBE.
    const std::string seminar = "\x1B(I>PE0\x1B(B";       // ｾﾐﾅｰ
    const std::string fullAbc = "\x1B$B#A#B#C\x1B(B";     // ＡＢＣ
    // 2q is 会 and 5D is 議. The literal is broken before 5D because \x0F5D would be read as one
    // escape. ア is 0x83 0x41 in Shift_JIS, and its second byte equals A, which the query a must
    // not match. The NUL case gives its length of 10 because a plain C string would end at the
    // NUL.
    const Case cases[] = {
        {"kanji", Mail("", "x " + kaigi + " y\r\n"), "会議", true},
        {"escape in the middle of a word", Mail("", "\x1B$B2q\x1B(B\x1B$B5D\x1B(B\r\n"), "会議", true},
        {"shift-out inside a word", Mail("", "\x1B$B2q\x0E\x0F" "5D\r\n"), "会議", true},
        {"ascii case", Mail("", "see the REPORT\r\n"), "report", true},
        {"full-width letters for ascii", Mail("", fullAbc + "\r\n"), "abc", true},
        {"ascii letters for full-width", Mail("", "xabcx\r\n"), "ＡＢＣ", true},
        {"half-width katakana", Mail("", seminar + "\r\n"), "セミナー", true},
        {"half-width voiced mark joins", Mail("", "\x1B(I6^\x1B(B\r\n"), "ガ", true},  // ｶﾞ
        {"mark after a mode switch joins", Mail("", "\x1B$B%+\x1B(I^\r\n"), "ガ", true},  // カ then ﾞ
        {"across a line break", Mail("", "see the\r\nreport\r\n"), "the report", false},
        {"last line before the mark", Mail("", "one\r\nfinal words\r\nContent-Type: text/plain\r\n"), "final", true},
        // Words that once ended the body are text like any other.
        {"on a line that mentions Content-Type", Mail("", "one\r\nfinal Content-Type: text/plain\r\n"), "final", true},
        {"after a line that mentions NextPart", Mail("", "one\r\n--NextPart\r\nfinal\r\n"), "final", true},
        {"an ISO-2022-JP run goes on across a line end", Mail("", "\x1B$B2q\r\n5D\r\n"), "議", true},
        {"base64", Mail("base64", "GyRCMnE1RBsoQg==\r\n"), "会議", true},
        {"quoted-printable", Mail("quoted-printable", "=1B$B2q5D=1B(B\r\n"), "会議", true},
        {"quoted-printable soft break joins", Mail("quoted-printable", "rep=\r\nort\r\n"), "report", true},
        {"shift_jis", Mail("", SjisFromUtf8("本日の会議\r\n")), "会議", true},
        {"shift_jis trail byte is no letter", Mail("", SjisFromUtf8("アイ\r\n")), "a", false},
        {"undeclared euc-jp", Mail("", "\xB2\xF1\xB5\xC4\r\n"), "会議", true},
        {"undeclared utf-8", Mail("", "\xE4\xBC\x9A\r\n"), "会", true},
        {"a NUL hides nothing after it", Mail("", std::string("x\0report\r\n", 10)), "report", true},
    };
    for (const Case& c : cases) {
        const std::string query = SjisFromUtf8(c.queryUtf8);
        // Both are held against the table rather than against each other, so an error they share
        // still shows.
        EXPECT_EQ(PlainBodyMatches(query, c.mail), c.found) << c.name;
        EXPECT_EQ(QuickBodyMatches(query, c.mail), c.found) << c.name;
    }
}

namespace {

std::string Alternative(const std::string& plain, const std::string& html) {
    return "From: a@example.jp\r\nMIME-Version: 1.0\r\nContent-Type: multipart/alternative; boundary=\"b\"\r\n\r\n"
           "--b\r\n" + plain + "\r\n--b\r\n" + html + "\r\n--b--\r\n";
}

std::string Part(const std::string& type, const std::string& encoding, const std::string& content) {
    return "Content-Type: " + type + "\r\nContent-Transfer-Encoding: " + encoding + "\r\n\r\n" + content;
}

}  // namespace

TEST(BodySearch, FindsWhatTheBodyViewShowsInTodaysMail) {
    const std::string html = Part("text/html; charset=UTF-8", "quoted-printable", "<p>only=20in=20html</p>");
    // The soft break falls inside 議, E8 AD B0, so the bytes must be joined before they are read as
    // UTF-8. In the NUL case the text matches across the place where =00 stood. &#32; is a blank,
    // so HTML that stands alone has to be turned into text before the query can be found.
    const Case cases[] = {
        {"base64 UTF-8", Alternative(Part("text/plain; charset=UTF-8", "base64", "5Lya6K2w44Gu5Lu2\r\n"), html),
         "会議", true},  // 会議の件
        {"not in base64 UTF-8", Alternative(Part("text/plain; charset=UTF-8", "base64", "5Lya6K2w44Gu5Lu2\r\n"), html),
         "議会", false},
        {"quoted-printable splits a character over a soft break",
         Alternative(Part("text/plain; charset=utf-8", "quoted-printable", "=E4=BC=9A=E8=AD=\r\n=B0\r\n"), html),
         "会議", true},
        {"the HTML beside a plain text is not shown",
         Alternative(Part("text/plain; charset=utf-8", "7bit", "plain"), html), "only in", false},
        {"ISO-2022-JP in an alternative",
         Alternative(Part("text/plain; charset=iso-2022-jp", "7bit", "\x1B$B2q5D\x1B(B"), html), "会議", true},
        {"full-width letters in UTF-8 for ASCII ones",
         Alternative(Part("text/plain; charset=utf-8", "8bit", "\xEF\xBC\xA1\xEF\xBC\xA2"), html), "ab", true},
        {"a half-width kana and its mark in UTF-8 join",
         Alternative(Part("text/plain; charset=utf-8", "8bit", "\xEF\xBD\xB6\xEF\xBE\x9E"), html), "ガ", true},
        {"an emoji", Alternative(Part("text/plain; charset=utf-8", "8bit", "x\xF0\x9F\x8D\xA3y"), html), "🍣", true},
        {"a NUL that quoted-printable writes joins what it parts",
         Alternative(Part("text/plain; charset=utf-8", "quoted-printable", "ab=00cd"), html), "abcd", true},
        {"UTF-8 with an escape reads as ISO-2022-JP",
         Alternative(Part("text/plain; charset=utf-8", "8bit", "\xC3\xA9 \x1B$B2q\x1B(B"), html), "会", true},
        {"HTML alone", "Content-Type: text/html; charset=utf-8\r\n\r\n<p>in&#32;html</p>", "in html", true},
    };
    for (const Case& c : cases) {
        // Shift_JIS has no code for the emoji, so the query goes through the lossless conversion
        // here.
        const std::string query = uni2sj::Utf8Lossless(c.queryUtf8);
        EXPECT_EQ(PlainBodyMatches(query, c.mail), c.found) << c.name;
        EXPECT_EQ(QuickBodyMatches(query, c.mail), c.found) << c.name;
        // What is not there is ruled out without the full reading where the look follows the mail.
        LookBuffers buffers;
        // Picks by the start of the case's name: the one that searches 議会 in 会議の件, where both
        // characters occur but in the other order. Renaming it would silently drop the check. The
        // case of the hidden HTML is not held to this, since a mail that is not ruled out just
        // goes on to the full reading.
        if (!c.found && std::string_view(c.name).starts_with("not")) {
            EXPECT_TRUE(RawBodyFilter(query).RulesOut(c.mail, buffers)) << c.name;
        }
    }
}

TEST(BodySearch, AgreesOnUtf8Parts) {
    // Random queries and random UTF-8 bodies made of pieces that fold, join
    // or carry, sent in each transfer encoding inside an alternative.
    const std::vector<std::string> pieces = {
        "a", "A", "z", " ", "\xEF\xBD\x81" /* ａ */, "\xEF\xBC\xA1" /* Ａ */, "\xE3\x82\xAB" /* カ */,
        "\xE3\x82\xAC" /* ガ */, "\xEF\xBD\xB6" /* ｶ */, "\xEF\xBE\x9E" /* ﾞ */, "\xE3\x82\x9B" /* ゛ */,
        "\xE3\x81\xAE" /* の */, "\xE4\xBC\x9A" /* 会 */, "\xC3\xA9" /* é */, "\xF0\x9F\x8D\xA3" /* 🍣 */,
        "\xE2\x80\x94" /* — */, "\xEF\xBD\x9E" /* ～ */, "\xE3\x80\x9C" /* 〜 */, "\r\n", "="};
    // The seed is fixed, so a failing q and m come back when the same build runs again.
    std::mt19937 random(23);
    const auto some = [&](std::size_t most) {
        std::string text;
        for (std::size_t n = random() % (most + 1); n > 0; --n) text += pieces[random() % pieces.size()];
        return text;
    };
    // Packs three bytes into 24 bits and writes them as four groups of six. A lone a, 0x61, gives
    // 0x610000, from which 24 and 16 pick Y and Q, and padding fills up the rest: YQ==.
    const auto base64 = [](const std::string& bytes) {
        static const char* const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        for (std::size_t i = 0; i < bytes.size(); i += 3) {
            std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
            if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
            if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
            const std::size_t chunk = std::min<std::size_t>(3, bytes.size() - i);
            out += alphabet[v >> 18 & 63];
            out += alphabet[v >> 12 & 63];
            out += chunk > 1 ? alphabet[v >> 6 & 63] : '=';
            out += chunk > 2 ? alphabet[v & 63] : '=';
            // i steps by 3, so this holds after the groups that start at 54, 111 and so on: 57
            // bytes, or 76 characters, to a line.
            if (i % 57 == 54) out += "\r\n";
        }
        return out;
    };
    // Writes bytes as =XX, leaves about a third of the printable ones plain, and scatters soft
    // breaks, also into the middle of a UTF-8 character. Blanks, control bytes and = itself are
    // escaped whatever the draw, so decoding gives back the exact text.
    const auto quoted = [&](const std::string& bytes) {
        std::string out;
        for (const char c : bytes) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "=%02X", static_cast<unsigned char>(c));
            out += random() % 3 == 0 && c != '=' && c > ' ' && static_cast<unsigned char>(c) < 0x80 ? std::string(1, c) : hex;
            if (random() % 7 == 0) out += "=\r\n";
        }
        return out;
    };
    int found = 0, ruledOut = 0;
    for (int q = 0; q < 150; ++q) {
        std::string query;
        for (std::size_t n = 1 + random() % 3; n > 0; --n) {
            // Leaves out the last two pieces, the line break and =, so a new piece has to go
            // before them. A query with a line feed would match nothing.
            const std::string& piece = pieces[random() % (pieces.size() - 2)];
            query += uni2sj::Utf8Lossless(piece);
        }
        const TextMatcher matcher(query);
        const RawBodyFilter filter(query);
        BodyBuffers buffers;
        for (int m = 0; m < 40; ++m) {
            // About half the texts get the query put in as UTF-8; by chance alone the longer ones
            // would rarely be found.
            const std::string text = some(12) + (random() % 2 ? toolkit::SjisToUtf8(query) : "") + some(12);
            const int kind = static_cast<int>(random() % 3);
            const std::string plain =
                kind == 0   ? Part("text/plain; charset=utf-8", "base64", base64(text))
                : kind == 1 ? Part("text/plain; charset=utf-8", "quoted-printable", quoted(text))
                            : Part("text/plain; charset=utf-8", "8bit", text);
            const std::string mail = Alternative(plain, Part("text/html", "7bit", "<p>x</p>"));
            const bool expected = PlainBodyMatches(query, mail);
            ASSERT_EQ(BodyMatches(matcher, filter, mail, buffers), expected) << q << " " << m;
            found += expected ? 1 : 0;
            LookBuffers look;
            // Only counted, not compared: a filter that can't tell may answer no without being
            // wrong.
            ruledOut += filter.RulesOut(mail, look) ? 1 : 0;
        }
    }
    // Out of 150 x 40 = 6,000 mails. Without these two lines the test would also pass with a
    // filter that never ruled anything out.
    EXPECT_GT(found, 1500);
    EXPECT_GT(ruledOut, 1500);
}

TEST(BodySearch, AgreesWithDecodingEveryLine) {
    // Random queries of characters that fold, join or hide in pairs, and
    // random bodies: raw pieces (mode switches and bytes that only look like
    // them, JIS pairs, half-width katakana bytes, ASCII, now and then 8-bit
    // bytes or a mark), often around the query written in raw forms of its
    // characters with mode switches between them. Now and then a transfer
    // encoding.
    struct Char {
        const char* utf8;
        std::vector<std::string> raw;  // forms that decode to it (or to a character that folds to it)
    };
    // A raw form may leave its mode switched on, and what follows is then read in that mode. ガ has
    // five forms: the single code %, and then カ with a voiced mark behind it, both full-width,
    // both half-width, or one of each with a mode switch between them.
    const std::vector<Char> chars = {
        {"a", {"a", "\x1B$B#a", "\x1B$B#A"}}, {"A", {"A", "\x1B$B#A"}}, {"z", {"z", "Z", "\x1B$B#z"}},
        {"1", {"1", "\x1B$B#1"}}, {"ａ", {"\x1B$B#a", "a"}}, {"１", {"\x1B$B#1"}},
        {"カ", {"\x1B$B%+", "\x1B(I6", "\x0E" "6\x0F"}}, {"ｶ", {"\x1B(I6", "\x1B$B%+"}},
        {"ガ", {"\x1B$B%,", "\x1B$B%+!+", "\x1B(I6^", "\x1B$B%+\x1B(I^", "\x1B(I6\x1B$B!+"}},
        {"ﾞ", {"\x1B(I^", "\x1B$B!+"}}, {"゛", {"\x1B$B!+"}}, {"゜", {"\x1B$B!,", "\x1B(I_"}},
        {"ハ", {"\x1B$B%O", "\x1B(IJ"}}, {"パ", {"\x1B$B%Q", "\x1B(IJ_", "\x1B$B%O!,"}}, {"ﾊ", {"\x1B(IJ"}},
        {"の", {"\x1B$B$N", "\x1B$@$N"}}, {"亜", {"\x1B$B0!"}}, {"ア", {"\x1B$B%\"", "\x1B(I1", "\x0E" "1"}},
        {"ｱ", {"\x1B(I1"}}, {"ウ", {"\x1B$B%&", "\x1B(I3"}}, {"ヴ", {"\x1B$B%t", "\x1B(I3^", "\x1B$B%&!+"}},
        {"#", {"#", "\x1B(B#"}}, {"%", {"%"}}, {" ", {" "}}, {"$", {"$"}}, {"!", {"!"}}, {"^", {"^", "\x1B(J^"}}};
    const std::vector<std::string> gaps = {"", "", "\x1B(B", "\x1B$B", "\x0E\x0F", "\x1B(J", "\x0F", "\x0E", "\x1B$"};
    const std::vector<std::string> pieces = {
        "\x1B$B", "\x1B$@", "\x1B(B", "\x1B(J", "\x1B(I", "\x0E", "\x0F", "\x1B$", "\x1B", "#a", "#A", "#1", "%+",
        "%,", "!+", "!,", "%O", "%Q", "$N", "0!", "%\"", "%&", "%t", "a", "A", "z", "1", " ", "#", "%", "$", "!",
        "6", "^", "_", "O", "3", "\r\n", "\n", "\r", "=1B", "=", "GyRC"};
    const std::vector<std::string> rare = {"\x82\xA0", "\xB6", "\x83", "Content-Type", "\x1B(I6\x1B(B"};
    std::mt19937 random(17);
    // Appends to the body in place. About one draw in 50 comes from rare, so 8-bit bytes stay
    // uncommon.
    const auto some = [&](std::string& body, std::size_t most) {
        for (std::size_t n = random() % (most + 1); n > 0; --n)
            body += random() % 50 == 0 ? rare[random() % rare.size()] : pieces[random() % pieces.size()];
    };
    int found = 0, ruledOut = 0;
    for (int q = 0; q < 300; ++q) {
        std::vector<const Char*> picked;
        std::string query;
        for (std::size_t n = 1 + random() % 3; n > 0; --n) {
            picked.push_back(&chars[random() % chars.size()]);
            query += SjisFromUtf8(picked.back()->utf8);
        }
        const TextMatcher matcher(query);
        const RawBodyFilter filter(query);
        ASSERT_TRUE(filter.Usable()) << q;
        BodyBuffers buffers;
        for (int m = 0; m < 60; ++m) {
            std::string body;
            some(body, 20);
            if (random() % 2 == 0) {
                // The text may still not be there after decoding, for example when a plain a
                // follows ESC $ B and is taken as half of a pair. The expected answer therefore
                // comes from the reference and not from this branch.
                for (const Char* c : picked) body += gaps[random() % gaps.size()] + c->raw[random() % c->raw.size()];
                some(body, 20);
            }
            const int kind = static_cast<int>(random() % 10);
            // The body is not encoded to fit: about one mail in ten merely declares base64 and one
            // quoted-printable, so the decoders get stray input. The pieces GyRC, which is ESC $ B
            // in base64, and =1B give them something to find.
            const std::string mail = Mail(kind == 0 ? "base64" : kind == 1 ? "quoted-printable" : "", body);
            const bool expected = PlainBodyMatches(query, mail);
            ASSERT_EQ(BodyMatches(matcher, filter, mail, buffers), expected) << q << " " << m;
            found += expected ? 1 : 0;
            // Mail ends its fields with single line breaks and then writes the blank line, so the
            // first match is the end of the header and the find can't fail.
            const std::size_t start = mail.find("\r\n\r\n") + 4;
            const bool halfKana = filter.HalfKanaMatters(std::string_view(mail).substr(start));
            // npos means the look met no place in the body where the text might be.
            ruledOut += filter.FirstDoubt(mail, start, halfKana) == std::string_view::npos ? 1 : 0;
        }
    }
    // Both sides are exercised: bodies that hold the text, and bodies the look alone rules out.
    EXPECT_GT(found, 3000);
    EXPECT_GT(ruledOut, 3000);
}

TEST(BodySearch, LookStandsAsideForTextsItCannotRuleOn) {
    // An empty text and texts with a tab or an escape byte are refused; a blank is ordinary text.
    EXPECT_FALSE(RawBodyFilter("").Usable());
    EXPECT_FALSE(RawBodyFilter("a\tb").Usable());
    EXPECT_FALSE(RawBodyFilter("a\x1B").Usable());
    EXPECT_TRUE(RawBodyFilter("a b").Usable());
    // A line feed in the text: each line is searched on its own, and none holds one.
    EXPECT_FALSE(QuickBodyMatches("see\nthe", Mail("", "see\r\nthe\r\n")));
}
