// A mail's attachments as GMime reads them: names decoded to Shift_JIS and
// made safe, types, sizes and the decoded bytes; hostile mails refused or
// read within bounds; saving that never replaces a file.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "attachment_folder.h"
#include "attachment_name.h"
#include "file_size_limit.h"
#include "mail_parts.h"
#include "sjis_unicode.h"
#include "temp_folder.h"

namespace {

using mailparts::MailAttachments;

// Packs three bytes into 24 bits and writes them as four groups of six, so "abc" becomes "YWJj".
// The result is one unwrapped line, however long the input, ending in a line feed.
std::string Base64(const std::string& bytes) {
    static const char* const kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Written as i + 2 < size rather than i < size - 2, because the unsigned subtraction would
    // wrap on inputs shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts keep bytes from 0x80 up from being sign-extended, which would set the bits of
        // their neighbours as well.
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
    }
    if (i < bytes.size()) {
        // One or two bytes are left over. They keep their high positions with zeros below, and '='
        // stands in for each absent byte: "a" gives "YQ==", two bytes give three characters and
        // one '='.
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out + '\n';
}

// A multipart/mixed mail: a text part, then the given parts (headers and body each).
std::string Mixed(const std::vector<std::string>& parts) {
    // The leading text part is the mail's body and must not be listed, so the expected attachments
    // are just the given parts that count as such.
    std::string mail = "From: a@example.jp\r\nSubject: test\r\nMIME-Version: 1.0\r\n"
                       "Content-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n--b1\r\n"
                       "Content-Type: text/plain; charset=ISO-2022-JP\r\n\r\nbody\r\n";
    // Each part must bring its own blank line between headers and body. The line break added after
    // it belongs to the next boundary line, not to the part, so a body of "x" reads back as
    // exactly one byte.
    for (const std::string& part : parts) mail += "--b1\r\n" + part + "\r\n";
    return mail + "--b1--\r\n";
}

// Collects what WriteTo sends to a descriptor, using a file in memory so that nothing touches the
// disk. The index counts from 0, unlike Attachment::index.
std::string Written(const MailAttachments& mail, std::size_t i) {
    const int fd = ::memfd_create("attachment", 0);
    EXPECT_EQ(mail.WriteTo(i, fd), 0);
    // The file position after writing gives the length, which relies on WriteTo leaving the
    // position at the end of its output.
    std::string bytes(static_cast<std::size_t>(::lseek(fd, 0, SEEK_CUR)), '\0');
    // pread starts at offset 0 whatever the current position, so no rewind is needed.
    EXPECT_EQ(::pread(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
    return bytes;
}

constexpr char kPdfBytes[] = "%PDF-1.4\n\x80\x81\xff\x00 binary\r\n%%EOF\n";
// The length is given because the bytes contain a null, where a string built from the pointer
// alone would stop. The - 1 drops the terminator of the literal.
const std::string kPdf(kPdfBytes, sizeof kPdfBytes - 1);
const std::string kSjisText = "\x94\x84\x8f\xe3\x8f\x57\x8c\x76\r\n";  // 売上集計

struct Expected {
    const char* name;  // UTF-8
    const char* type;
    // Left empty for a forwarded mail, whose bytes are not compared as a whole.
    std::string bytes;
};

struct Case {
    const char* what;
    std::string mail;
    std::vector<Expected> attachments;
};

// A part without a name is numbered among the attachments and takes its extension from its type. A
// forwarded mail gives two entries, itself under its subject plus .eml and its inner file, but not
// its inner text. In "../../etc/passwd" the slashes become underscores and the leading dots go,
// leaving "_.._etc_passwd"; CON, a device name on Windows, gets an underscore in front. The
// literal with \xae is split because the e of "exe" would otherwise extend the hex escape.
std::vector<Case> Cases() {
    const std::string pdf64 = Base64(kPdf);
    return {
        {"RFC 2231 ISO-2022-JP name in two pieces, base64",
         Mixed({"Content-Type: application/pdf;\r\n name*0*=ISO-2022-JP''%1B%24B8%2B%40Q%3Dq%1B%28B_Q-0;\r\n"
                " name*1*=412.pdf\r\nContent-Disposition: attachment\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                pdf64}),
         {{"見積書_Q-0412.pdf", "application/pdf", kPdf}}},
        {"RFC 2047 Shift_JIS name, quoted-printable",
         Mixed({"Content-Type: application/vnd.ms-excel; name=\"=?Shift_JIS?B?lISP449XjHYueGxz?=\"\r\n"
                "Content-Transfer-Encoding: quoted-printable\r\n\r\n=94=84=8F=E3=8F=57=8C=76=0D=0A"}),
         {{"売上集計.xls", "application/vnd.ms-excel", kSjisText}}},
        {"RFC 2047 EUC-JP name, uuencode",
         Mixed({"Content-Type: text/plain; name=\"=?EUC-JP?B?xKLJvC50eHQ=?=\"\r\n"
                "Content-Transfer-Encoding: x-uuencode\r\n\r\nbegin 644 x\r\n#86)C\r\n`\r\nend\r\n"}),
         {{"帳票.txt", "text/plain", "abc"}}},
        {"RFC 2231 UTF-8 name, 8bit",
         Mixed({"Content-Type: text/csv\r\nContent-Disposition: attachment; filename*=UTF-8''%E8%AD%B0%E4%BA%8B.csv\r\n"
                "\r\na,b"}),
         {{"議事.csv", "text/csv", "a,b"}}},
        {"raw Shift_JIS and raw ISO-2022-JP names",
         Mixed({"Content-Type: application/octet-stream; name=\"\x94\x84\x8f\xe3.bin\"\r\n\r\nx",
                "Content-Type: application/octet-stream; name=\"\x1b$B0F\x1b(B.bin\"\r\n\r\ny"}),
         {{"売上.bin", "application/octet-stream", "x"}, {"案.bin", "application/octet-stream", "y"}}},
        {"an inline image without a name, a second text part",
         Mixed({"Content-Type: image/jpeg\r\nContent-Disposition: inline\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                    Base64("\xff\xd8\xff\xe0jpeg"),
                "Content-Type: text/plain\r\n\r\nsecond text"}),
         {{"添付1.jpg", "image/jpeg", "\xff\xd8\xff\xe0jpeg"}, {"添付2.txt", "text/plain", "second text"}}},
        {"text and HTML alternatives only",
         "Content-Type: multipart/alternative; boundary=a\r\n\r\n--a\r\nContent-Type: text/plain\r\n\r\nplain\r\n"
         "--a\r\nContent-Type: text/html\r\n\r\n<p>html</p>\r\n--a--\r\n",
         {}},
        {"a plain mail", "From: a@example.jp\r\nSubject: plain\r\n\r\nHello\r\n", {}},
        {"a mail that is one file",
         "Subject: scan\r\nContent-Type: application/pdf; name=scan.pdf\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
             pdf64,
         {{"scan.pdf", "application/pdf", kPdf}}},
        {"a forwarded mail with its own attachment",
         Mixed({"Content-Type: message/rfc822\r\n\r\nSubject: =?ISO-2022-JP?B?GyRCMnE1RBsoQg==?=\r\n"
                "Content-Type: multipart/mixed; boundary=in\r\n\r\n--in\r\nContent-Type: text/plain\r\n\r\ninner body\r\n"
                "--in\r\nContent-Type: application/pdf; name=inner.pdf\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                pdf64 + "--in--\r\n"}),
         {{"会議.eml", "message/rfc822", ""}, {"inner.pdf", "application/pdf", kPdf}}},
        {"hostile names",
         Mixed({"Content-Type: application/octet-stream; name=\"../../etc/passwd\"\r\n\r\n1",
                "Content-Type: application/octet-stream; name=\"CON\"\r\n\r\n2",
                "Content-Type: application/octet-stream; name=\"\x1b]0;title\x07\"\r\n\r\n3",
                "Content-Type: application/octet-stream; name=\"\xe2\x80\xae"
                "exe.txt\"\r\n\r\n4"}),
         {{"_.._etc_passwd", "application/octet-stream", "1"},
          {"_CON", "application/octet-stream", "2"},
          {"_]0;title_", "application/octet-stream", "3"},
          {"_exe.txt", "application/octet-stream", "4"}}},
    };
}

}  // namespace

TEST(MailAttachments, PartsGiveNameTypeSizeAndTheOriginalBytes) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        const MailAttachments mail(c.mail);
        // Fatal on a mismatch, since the loop below indexes both lists by the same i.
        ASSERT_EQ(mail.List().size(), c.attachments.size());
        // The count taken without building the list must agree with it.
        EXPECT_EQ(mailparts::CountAttachments(c.mail), c.attachments.size());
        for (std::size_t i = 0; i < c.attachments.size(); ++i) {
            const mailparts::Attachment& got = mail.List()[i];
            const Expected& want = c.attachments[i];
            EXPECT_EQ(got.index, i + 1);
            // Names are held in Shift_JIS, so they are converted before being compared with the
            // UTF-8 literals.
            EXPECT_EQ(toolkit::SjisToUtf8(got.name), want.name);
            EXPECT_EQ(got.type, want.type);
            const std::string bytes = Written(mail, i);
            // The size listed must be that of the decoded bytes, not of the longer base64 or
            // quoted-printable text in the mail.
            EXPECT_EQ(got.size, bytes.size());
            // For a forwarded mail it is enough that its inner text is there, so the exact form in
            // which it is written out stays open.
            if (got.type != "message/rfc822") EXPECT_EQ(bytes, want.bytes);
            else EXPECT_NE(bytes.find("inner body"), std::string::npos);
        }
    }
}

TEST(MailAttachments, NamesAreCutToTheirLimitWithTheExtensionKept) {
    const std::string longName(1 << 20, 'a');
    const MailAttachments mail(Mixed({"Content-Type: application/pdf; name=\"" + longName + ".pdf\"\r\n\r\nx"}));
    ASSERT_EQ(mail.List().size(), 1u);
    // 146 letters and the four characters of ".pdf" make 150; the cut is taken from the stem,
    // never from the extension.
    EXPECT_EQ(mail.List()[0].name, std::string(146, 'a') + ".pdf");
    // Japanese: whole characters only, 150 bytes of UTF-8 at most.
    std::string japanese;
    // Two bytes each in Shift_JIS but three in UTF-8, so a limit counted in the wrong encoding
    // would show.
    for (int i = 0; i < 100; ++i) japanese += "\x82\xa0";  // あ
    const std::string name = toolkit::SjisToUtf8(AttachmentFileName(japanese + ".txt", 1, "text/plain"));
    // 48 characters take 144 bytes and ".txt" four more, 148 in all. A 49th would make 151, so two
    // bytes stay unused rather than splitting a character.
    EXPECT_EQ(name, [] {
        std::string a;
        for (int i = 0; i < 48; ++i) a += "あ";
        return a + ".txt";
    }());
    // With nothing usable in the name, the number passed in and the type make one up. An unknown
    // type gives .bin, and a name of dots alone counts as empty too.
    EXPECT_EQ(toolkit::SjisToUtf8(AttachmentFileName("", 3, "application/unknown")), "添付3.bin");
    EXPECT_EQ(toolkit::SjisToUtf8(AttachmentFileName("...", 2, "image/png")), "添付2.png");
    // Device names are caught in lower case and with an extension as well.
    EXPECT_EQ(AttachmentFileName("lpt1.txt", 1, "text/plain"), "_lpt1.txt");
}

TEST(MailAttachments, HostileMailsAreRefusedOrReadWithinBounds) {
    // Nested 10,000 deep, and with its closing boundaries more part starts than are read.
    std::string deep = "Subject: deep\r\n";
    // Each round opens a multipart inside the one before, with a boundary of its own.
    for (int i = 0; i < 10'000; ++i)
        deep += "Content-Type: multipart/mixed; boundary=\"b" + std::to_string(i) + "\"\r\n\r\n--b" + std::to_string(i) + "\r\n";
    deep += "Content-Type: application/pdf; name=deep.pdf\r\n\r\nx\r\n";
    std::string closed = deep;
    // Closes from the innermost boundary, b9999, out to b0. This second copy meets the limit on
    // part starts, the unclosed one the limit on depth.
    for (int i = 10'000; i-- > 0;) closed += "--b" + std::to_string(i) + "--\r\n";
    for (const auto& [mail, refusal] : {std::pair{deep, mailparts::Refusal::TooDeep},
                                        std::pair{closed, mailparts::Refusal::TooManyParts}}) {
        // Counting reports a refused mail as no value, while the constructor throws.
        EXPECT_EQ(mailparts::CountAttachments(mail), std::nullopt);
        try {
            MailAttachments refused(mail, "deep.qib");
            ADD_FAILURE() << "not refused";
        } catch (const mailparts::PartsRefused& e) {
            EXPECT_EQ(e.refusal(), refusal);
            // The name handed to the constructor has to appear in the message, so that a user can
            // tell which mail was refused.
            EXPECT_NE(std::string(e.what()).find("deep.qib"), std::string::npos);
        }
    }
    // Nested as deep as the limit: still read.
    std::string deepest = "Subject: deep\r\n";
    // 64 levels must pass, so a check that is off by one at the limit fails here.
    for (int i = 0; i < 64; ++i) deepest += "Content-Type: multipart/mixed; boundary=\"b" + std::to_string(i) + "\"\r\n\r\n--b" + std::to_string(i) + "\r\n";
    deepest += "Content-Type: application/pdf; name=deep.pdf\r\n\r\nx\r\n";
    EXPECT_EQ(MailAttachments(deepest).List().size(), 1u);

    // Forwarded mails nested 5,000 deep are listed; only the first levels are opened.
    std::string forwarded = "Subject: fwd\r\n";
    // The Subject line starts the inner mail's headers and the next round's Content-Type continues
    // them, so each round goes one level deeper.
    for (int i = 0; i < 5'000; ++i) forwarded += "Content-Type: message/rfc822\r\n\r\nSubject: level\r\n";
    forwarded += "Content-Type: application/pdf; name=deep.pdf\r\n\r\nx\r\n";
    const MailAttachments nested(forwarded);
    // The bounds are loose on purpose: the list must be short but not empty, and the exact level
    // at which opening stops is not fixed here.
    EXPECT_LE(nested.List().size(), 10u);
    EXPECT_GE(nested.List().size(), 1u);

    // A boundary that never comes back: the part runs to the end.
    const MailAttachments open(
        "Content-Type: multipart/mixed; boundary=never\r\n\r\n--never\r\nContent-Type: application/pdf; name=a.pdf\r\n\r\n"
        "line 1\r\nline 2\r\n");
    ASSERT_EQ(open.List().size(), 1u);
    // Only the start is compared, which leaves open how the last line break is treated when no
    // boundary follows.
    EXPECT_EQ(Written(open, 0).substr(0, 6), "line 1");

    // Garbage and nothing at all.
    for (const std::string& junk : {std::string(), std::string("\0\0\0", 3), std::string("--\r\n--\r\n\r\n"),
                                    std::string("Content-Type: multipart/mixed\r\n\r\n--\r\n")}) {
        // The braces matter: with parentheses the statement would declare a variable called junk
        // instead of reading the bytes.
        EXPECT_NO_THROW(MailAttachments{junk});
    }
}

TEST(MailAttachments, FilesBeyondTheBoundAreRefusedUnread) {
    const TempFolder folder("parts_large");
    for (const auto& [name, size] : {std::pair{"gigabyte.qib", std::uintmax_t{1} << 30},
                                     std::pair{"base64_500mb.qib", std::uintmax_t{500} << 20}}) {
        const std::filesystem::path path = folder.path() / name;
        // The temporary stream closes at the end of this statement, so the headers are in the file
        // before it is stretched.
        std::ofstream(path) << "Content-Type: application/pdf; name=big.pdf\r\nContent-Transfer-Encoding: base64\r\n\r\n";
        std::filesystem::resize_file(path, size);  // sparse: nothing is written
        try {
            MailAttachments::FromFile(path.string());
            ADD_FAILURE() << name << " not refused";
        } catch (const mailparts::PartsRefused& e) {
            EXPECT_EQ(e.refusal(), mailparts::Refusal::TooLarge);
            // The message must state the file's size in bytes, 1073741824 for the first file.
            EXPECT_NE(std::string(e.what()).find(std::to_string(size)), std::string::npos) << e.what();
        }
    }
    // A file that cannot be opened is a different error from a mail that is refused.
    EXPECT_THROW(MailAttachments::FromFile(folder.dir() + "missing.qib"), toolkit::FileOpenError);
}

TEST(AttachmentFolder, SavesInsideTheFolderAndNeverReplacesAFile) {
    const TempFolder folder("parts_save");
    const TempFolder outside("parts_outside");
    const MailAttachments mail(Mixed({"Content-Type: application/pdf; name=\"report.pdf\"\r\n\r\nnew",
                                      "Content-Type: application/octet-stream; name=\"../../escape\"\r\n\r\nx",
                                      "Content-Type: text/plain; name=\"link.txt\"\r\n\r\nlinked"}));
    folder.Write("report.pdf", "old");
    // The target does not exist, so a check that follows the link would take the name as free, and
    // opening it would then create a file in the other folder.
    std::filesystem::create_symlink(outside.path() / "target.txt", folder.path() / "link.txt");

    mailparts::AttachmentFolder saver(folder.path().string());
    // The number goes before the extension and starts at 2; the next save of the same part finds
    // that name taken as well and moves on to 3.
    EXPECT_EQ(saver.Save(mail, 0), folder.dir() + "report-2.pdf");
    EXPECT_EQ(saver.Save(mail, 0), folder.dir() + "report-3.pdf");
    EXPECT_EQ(saver.Save(mail, 1), folder.dir() + "_.._escape");
    EXPECT_EQ(saver.Save(mail, 2), folder.dir() + "link-2.txt");  // the link is neither followed nor replaced

    const auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(read(folder.path() / "report.pdf"), "old");
    EXPECT_EQ(read(folder.path() / "report-2.pdf"), "new");
    EXPECT_EQ(read(folder.path() / "link-2.txt"), "linked");
    // Nothing may have been written through the link into the folder outside.
    EXPECT_FALSE(std::filesystem::exists(outside.path() / "target.txt"));
    EXPECT_THROW(mailparts::AttachmentFolder(folder.dir() + "missing"), toolkit::FileOpenError);
}

TEST(AttachmentFolder, AWriteErrorNamesTheFileAndKeepsWhatWasSaved) {
    const TempFolder folder("parts_full");
    const MailAttachments mail(Mixed({"Content-Type: text/plain; name=small.txt\r\n\r\nsmall",
                                      "Content-Type: application/pdf; name=big.pdf\r\nContent-Transfer-Encoding: "
                                      "base64\r\n\r\n" + Base64(std::string(100'000, 'x'))}));
    mailparts::AttachmentFolder saver(folder.path().string());
    EXPECT_EQ(saver.Save(mail, 0), folder.dir() + "small.txt");

    // Stays empty if nothing is thrown, so that both searches below fail in that case.
    std::string message;
    try {
        // Lives only inside the try block, so the limit is in force for this one save. The
        // attachment decodes to 100,000 bytes and so must run into it.
        const FileSizeLimit limit(1000);
        saver.Save(mail, 1);
    } catch (const toolkit::WriteError& e) {
        message = e.what();
    }
    EXPECT_NE(message.find(folder.dir() + "big.pdf"), std::string::npos) << message;
    EXPECT_NE(message.find(std::strerror(EFBIG)), std::string::npos) << message;
    // The partly written file has to be gone again, while the one saved earlier stays.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "big.pdf"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "small.txt"));
}
