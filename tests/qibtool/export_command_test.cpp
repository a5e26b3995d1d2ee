/*
 * Exports folders of small mails with qibtool and compares what lands on disk with the mails' own
 * bytes. The mbox tests feed the result and qibtool's own list to a Python script, so a reader
 * independent of this program judges message count, order, quoting and subjects. The other tests
 * check .eml file names, error texts and exit codes, and that an existing output, the mails and
 * the folder's contents survive refused or failed exports. Each test works in its own temporary
 * folders, and several steps build on files left by an earlier run in the same test.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "qibtool.h"
#include "run_tool.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Binary, so CR LF stays visible to the tests. A missing file reads as empty. On a named pipe this
// blocks until a writer has opened and closed it, which the pipe test relies on.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a command through the shell; its standard output and exit code.
std::pair<int, std::string> RunShell(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return {-1, out};
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    // Called only after the output is read to its end: waiting first could hang both sides once
    // the pipe is full. A command ended by a signal has no exit code and gives -1.
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string Mail(const std::string& from, const std::string& subject, const std::string& date,
                 const std::string& body) {
    // The body is appended as it stands, so a mail may end without a line break or start with
    // blank lines.
    return "From: " + from + "\r\nSubject: " + subject + "\r\nDate: " + date + "\r\nTo: x@example.jp\r\n\r\n" + body;
}

// Mails whose subjects come in every encoding the list decodes, and bodies
// with lines an mbox reader would take for a message start.
void WriteTrickyMails(const TempFolder& folder) {
    // Only "From " with its space, after zero or more '>', needs quoting. "From" alone, " From x"
    // and "From:" look similar and must stay as they are.
    folder.Write("a.qib", Mail("\"A\" <a@example.jp>", "=?ISO-2022-JP?B?GyRCIzY3biROJTslXyVKITwbKEI=?=",
                               "Mon, 5 Jan 1998 10:15:00 +0900",
                               "From here on\r\n>From there\r\n>>From far\r\nFrom\r\n From x\r\n"
                               "From: not a header\r\n"));
    // A lone CR is text, not a line end, and must survive. The missing last line break has to be
    // added, or the next separator would join this line.
    folder.Write("b.qib", Mail("\"B\" <b@example.com>", "=?UTF-8?B?5p2x5Lqs44K/44Ov44O86KaL5a2m?=",
                               "Tue, 6 Jan 1998 00:00:00 +0000", "lone\rCR and LF only\nlast line without break"));
    // The body starts with blank lines, which must not be swallowed with the header's end, and
    // holds a "From " line with nothing after it.
    folder.Write("c.qib", Mail("\"C\" <c@example.jp>", "=?Shift_JIS?B?grKSjZW2gsyKbZRG?=",
                               "Wed, 7 Jan 1998 12:00:00 +0900", "\r\n\r\nFrom \r\n\r\n"));
    // The sender has a name but no address, so the separator falls back to MAILER-DAEMON.
    folder.Write("d.qib", Mail("\"D\"", "=?EUC-JP?B?vdDEpcrzufA=?=", "Thu, 8 Jan 1998 12:00:00 +0900", "x\r\n"));
    // The body holds raw ISO-2022-JP escapes, which the export must pass through undecoded.
    folder.Write("e.qib", Mail("<e@example.jp>", "=?ISO-2022-JP?Q?=1B$B2q5D=1B(B?=", "Fri, 9 Jan 1998 12:00:00 +0900",
                               "\x1B$B$\"\x1B(B\r\n"));
    folder.Write("f.qib", Mail("\"F\" <f@example.jp>", "[list:001] =?ISO-2022-JP?B?GyRCSzpHLzJxGyhC?=",
                               "Sat, 10 Jan 1998 12:00:00 +0900", "bye\r\n"));
    // This mail already begins with an envelope line. Its date, the 10th, differs from the Date
    // header's 11th, which shows later which of the two the separator uses.
    folder.Write("g.qib", "From f@example.jp Sat Jan 10 12:00:00 1998\r\n" +
                              Mail("\"G\" <g@example.jp>", "Re: From the desk", "Sun, 11 Jan 1998 12:00:00 +0900",
                                   "From me\r\n"));
    folder.Write("h.qib", "From: \"H\" <h@example.jp>\r\nSubject: No date\r\n\r\nundated\r\n");
}

// Reads the mbox back with Python's mailbox module and checks, in list
// order: one message per mail, each message (after undoing the mboxrd
// quoting) the mail's bytes with LF line ends, and, with subjects, the
// subject as the list shows it.
const char* const kCheckScript = R"PY(
import email.header, mailbox, re, sys
mbox_path, folder, listing, check_subjects = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4] == "1"
rows = [line.split("\t") for line in open(listing, encoding="utf-8").read().splitlines()]
box = mailbox.mbox(mbox_path, create=False)
keys = list(box.keys())
if len(keys) != len(rows):
    sys.exit("%d messages for %d mails" % (len(keys), len(rows)))
for key, row in zip(keys, rows):
    raw = open(folder + "/" + row[0], "rb").read()
    if raw.startswith(b"From "):
        raw = raw.split(b"\n", 1)[1]
    expected = raw.replace(b"\r\n", b"\n")
    if expected and not expected.endswith(b"\n"):
        expected += b"\n"
    got = re.sub(rb"(?m)^>(>*From )", rb"\1", box.get_bytes(key))
    if got != expected:
        sys.exit("%s: %r != %r" % (row[0], got[:300], expected[:300]))
    if check_subjects:
        header = box.get_message(key)["Subject"] or ""
        subject = str(email.header.make_header(email.header.decode_header(header)))
        if subject.strip() != row[2].strip():
            sys.exit("%s: subject %r, list %r" % (row[0], subject, row[2]))
print("ok", len(keys))
)PY";

// Exports dir to an mbox in out and has Python compare it with the mails. The list supplies the
// expected order, file names and subjects, so list and export must sort alike. The files stay in
// out, where the caller can look at all.mbox.
void ExpectMboxRoundTrip(const std::string& dir, const TempFolder& out, bool checkSubjects) {
    const std::string mbox = (out.path() / "all.mbox").string();
    const Result r = RunTool({"export", dir, "--mbox", mbox});
    EXPECT_EQ(r.code, 0) << r.err;
    // The script takes the file name from the first tab-separated column and the subject from the
    // third.
    const Result listing = RunTool({"list", dir, "--long"});
    // The temporary streams close at the end of their statements, so both files are complete
    // before Python opens them.
    std::ofstream(out.path() / "listing.txt", std::ios::binary) << listing.out;
    std::ofstream(out.path() / "check.py", std::ios::binary) << kCheckScript;
    // stderr is joined to stdout, so the script's exit message or a traceback lands in the text
    // that a failed check prints.
    const auto [code, text] = RunShell("python3 " + (out.path() / "check.py").string() + " " + mbox + " " + dir + " " +
                                       (out.path() / "listing.txt").string() + (checkSubjects ? " 1" : " 0") + " 2>&1");
    // One line break per mail: the eight tricky mails must give "ok 8". This also catches a script
    // that stops early with code 0.
    const std::size_t mails = static_cast<std::size_t>(std::count(listing.out.begin(), listing.out.end(), '\n'));
    EXPECT_EQ(code, 0) << text;
    EXPECT_EQ(text, "ok " + std::to_string(mails) + "\n");
}

// True if a name can serve as a plain, visible file name of at most 200 bytes. The cast matters
// where char is signed: UTF-8 bytes from 0x80 up would be negative and count as control
// characters.
bool IsSafeName(const std::string& name) {
    if (name.empty() || name[0] == '.' || name.size() > 200) return false;
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    return true;
}

}  // namespace

TEST(QibtoolExport, MboxReadBackByPythonMailbox) {
    TempFolder folder("export_tricky");
    WriteTrickyMails(folder);
    TempFolder out("export_tricky_out");
    ExpectMboxRoundTrip(folder.dir(), out, true);

    const std::string mbox = ReadFile(out.path() / "all.mbox");
    // The separators: the sender address (or MAILER-DAEMON) and the date in UTC,
    // a mail's own envelope line kept; quoting adds exactly one '>'.
    EXPECT_EQ(mbox.rfind("From h@example.jp ", 0), 0u);  // no date: sorted first, dated by the file
    // 10:15 at +0900 is 01:15 UTC. The one-digit day is padded with a space, and the two line
    // breaks before "From" are the end of the previous message and the blank line between
    // messages.
    EXPECT_NE(mbox.find("\n\nFrom a@example.jp Mon Jan  5 01:15:00 1998\n"), std::string::npos);
    EXPECT_NE(mbox.find("\n\nFrom b@example.com Tue Jan  6 00:00:00 1998\n"), std::string::npos);
    // 12:00 at +0900 is 03:00 UTC.
    EXPECT_NE(mbox.find("\n\nFrom MAILER-DAEMON Thu Jan  8 03:00:00 1998\n"), std::string::npos);
    // The mail's own envelope line serves as separator, less its CR, and the header follows at
    // once: no second separator is put before it.
    EXPECT_NE(mbox.find("\n\nFrom f@example.jp Sat Jan 10 12:00:00 1998\nFrom: \"G\""), std::string::npos);
    EXPECT_NE(mbox.find("\n>From here on\n>>From there\n>>>From far\nFrom\n From x\nFrom: not a header\n"),
              std::string::npos);
    // The lone CR is kept, and the unfinished last line gets its line break before the blank line
    // that ends the message.
    EXPECT_NE(mbox.find("\nlone\rCR and LF only\nlast line without break\n\n"), std::string::npos);
    EXPECT_EQ(mbox.find("\r\n"), std::string::npos);
}

TEST(QibtoolExport, SamplesSurviveTheRoundTrip) {
    TempFolder out("export_samples_out");
    // Subjects are not compared here, only the number of messages, their order and their bytes.
    ExpectMboxRoundTrip(QIB_SAMPLES_DIR, out, false);
}

TEST(QibtoolExport, EmlFilesNamedSafelyAndNeverReplaced) {
    TempFolder folder("export_eml");
    const std::string date = "Mon, 5 Jan 1998 10:15:00 +0900";
    // One hazard each: path separators and a colon, control characters, a leading dot, runs of
    // spaces, a name that is too long, no subject, and two mails alike in date and subject. The
    // equal dates make the subject alone decide the name.
    const std::string subjects[] = {"a/b\\c:d", "bell\x07tab\there\x7F", ".hidden", "  spaced   out  ",
                                    std::string(300, 'x'), "", "Same", "Same"};
    std::set<std::string> bodies;
    for (std::size_t i = 0; i < std::size(subjects); ++i) {
        const std::string body = "mail " + std::to_string(i) + "\r\n";
        folder.Write("m" + std::to_string(i) + ".qib", Mail("<m@example.jp>", subjects[i], date, body));
        bodies.insert(body);
    }
    folder.Write("nodate.qib", "Subject: undated\r\n\r\nmail x\r\n");
    TempFolder out("export_eml_out");
    const std::string outDir = (out.path() / "eml").string();
    // The second run writes into the filled folder. It must succeed and add new files beside the
    // old ones.
    for (int run = 0; run < 2; ++run) {
        const Result r = RunTool({"export", folder.dir(), "--eml", outDir});
        EXPECT_EQ(r.code, 0) << r.err;
    }
    std::set<std::string> names;
    // A multiset, because both runs write the same contents and a set would fold the two copies
    // into one.
    std::multiset<std::string> contents;
    for (const auto& entry : fs::directory_iterator(outDir)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(IsSafeName(name)) << name;
        names.insert(name);
        contents.insert(ReadFile(entry.path()));
    }
    // Eight subjects and the undated mail make nine mails, so two runs must leave 18 different
    // names.
    ASSERT_EQ(names.size(), 2 * (std::size(subjects) + 1));
    for (const std::string& body : bodies) {  // every mail twice, byte for byte
        std::size_t copies = 0;
        for (const std::string& c : contents) copies += c.size() >= body.size() && c.ends_with(body) ? 1 : 0;
        EXPECT_EQ(copies, 2u) << body;
    }
    // Within a name the number counts on across runs: the two "Same" mails take Same and Same-2 in
    // the first run, then Same-3 and Same-4. Slashes, the colon and control characters become '_',
    // a tab becomes a space, and an empty subject leaves the date alone.
    for (const char* expected :
         {"1998-01-05_101500_a_b_c_d.eml", "1998-01-05_101500_bell_tab here_.eml", "1998-01-05_101500_hidden.eml",
          "1998-01-05_101500_spaced out.eml", "1998-01-05_101500.eml", "1998-01-05_101500_Same.eml",
          "1998-01-05_101500_Same-2.eml", "1998-01-05_101500_Same-4.eml", "1998-01-05_101500-2.eml",
          "no-date_undated.eml", "no-date_undated-2.eml"})
        EXPECT_EQ(names.count(expected), 1u) << expected;
}

TEST(QibtoolExport, WriteFailuresAndUnreadableMails) {
    TempFolder folder("export_fail");
    folder.Write("a.qib", Mail("<a@example.jp>", "A", "Mon, 5 Jan 1998 10:15:00 +0900", "a\r\n"));
    folder.Write("b.qib", Mail("<b@example.jp>", "B", "Tue, 6 Jan 1998 10:15:00 +0900", "b\r\n"));
    // A directory with a mail's name is found by the scan but cannot be read, whatever rights the
    // tests run with.
    fs::create_directory(folder.path() / "broken.qib");
    TempFolder out("export_fail_out");

    Result r = RunTool({"export", folder.dir(), "--mbox", (out.path() / "all.mbox").string()});
    // The exit code reports the unreadable mail, yet the two readable ones are still written.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "qibtool: cannot read " + folder.dir() + "broken.qib: Is a directory\n");
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 0);
    const std::string mbox = ReadFile(out.path() / "all.mbox");
    EXPECT_NE(mbox.find("From a@example.jp"), std::string::npos);
    EXPECT_NE(mbox.find("From b@example.jp"), std::string::npos);

    fs::remove(folder.path() / "broken.qib");
    // The parent folder "no" does not exist, and the mbox export does not create it.
    const std::string missing = (out.path() / "no" / "all.mbox").string();
    r = RunTool({"export", folder.dir(), "--mbox", missing});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "qibtool: cannot write " + missing + ": No such file or directory\n");
    // /dev/full can be opened but refuses the data, so this error comes from writing and not from
    // opening.
    r = RunTool({"export", folder.dir(), "--mbox", "/dev/full"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "qibtool: cannot write /dev/full: No space left on device\n");
    // The mbox left by the first export is a regular file, so it cannot serve as the folder for
    // --eml.
    const std::string aFile = (out.path() / "all.mbox").string();
    r = RunTool({"export", folder.dir(), "--eml", aFile});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "qibtool: cannot write " + aFile + ": Not a directory\n");

    // No folder, no target, a target without a value or with an empty one, and an unknown option
    // are usage errors with code 2, apart from the 1 of a failed export.
    for (const auto& args : std::vector<std::vector<std::string>>{{"export"},
                                                                   {"export", folder.dir()},
                                                                   {"export", folder.dir(), "--mbox"},
                                                                   {"export", folder.dir(), "--mbox", ""},
                                                                   {"export", "--eml", aFile},
                                                                   {"export", folder.dir(), "--zip", aFile}})
        EXPECT_EQ(RunTool(args).code, 2);
}

namespace {

// Every name in a folder: a temporary file left behind shows here.
std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

}  // namespace

// An existing OUT is never lost: refused unless --force, replaced only by a
// complete export, and never one of the mails themselves.
TEST(QibtoolExport, ExistingOutputKeptUnlessReplacedWhole) {
    TempFolder folder("export_existing");
    folder.Write("a.qib", Mail("<a@example.jp>", "A", "Mon, 5 Jan 1998 10:15:00 +0900", "a\r\n"));
    folder.Write("b.qib", Mail("<b@example.jp>", "B", "Tue, 6 Jan 1998 10:15:00 +0900", "b\r\n"));
    TempFolder out("export_existing_out");
    const fs::path old = out.path() / "old.mbox", fresh = out.path() / "fresh.mbox", eml = out.path() / "eml";
    // A fresh export of the two mails is the reference for what a complete replacement must hold.
    ASSERT_EQ(RunTool({"export", folder.dir(), "--mbox", fresh.string()}).code, 0);
    const std::string exported = ReadFile(fresh);
    const std::string oldText = "my old mailbox\n";
    const std::string mailA = folder.dir() + "a.qib";
    // A hard link is the same file under an unrelated path, so comparing path names could not tell
    // that it is a mail.
    fs::create_hard_link(mailA, out.path() / "hard.qib");
    fs::create_symlink(mailA, out.path() / "link.qib");
    // The link dangles for now: old.mbox is first written in the loop below.
    fs::create_symlink(old, out.path() / "link.mbox");

    const std::string exists = "qibtool: " + old.string() + " exists; use --force to replace it\n";
    // Begins with ':' so that the cases using it alone match only this part; what stands before it
    // is the path as spelled in the arguments.
    const std::string isMail = ": it is the mail " + mailA + " being exported\n";
    struct Case {
        std::vector<std::string> extra;  // after DIR
        int code;
        std::string err;       // stderr, or with a leading ':' a part of it
        std::string expected;  // old.mbox afterwards
    } cases[] = {
        {{"--mbox", old.string()}, 1, exists, oldText},
        {{"--mbox", old.string(), "--eml", eml.string()}, 1, exists, oldText},
        {{"--eml", eml.string(), "--mbox", (out.path() / "link.mbox").string()}, 1,
         "qibtool: " + (out.path() / "link.mbox").string() + " exists; use --force to replace it\n", oldText},
        {{"--mbox", old.string(), "--force"}, 0, "", exported},
        {{"--force", "--mbox", (out.path() / "link.mbox").string()}, 0, "", exported},
        // A failure after the start leaves the old file.
        {{"--mbox", old.string(), "--force", "--eml", "/dev/full"}, 1,
         "qibtool: cannot write /dev/full: Not a directory\n", oldText},
        // OUT is a mail: by its own name, another spelling, a hard link, a link.
        {{"--mbox", mailA}, 1, "qibtool: cannot write " + mailA + isMail, oldText},
        {{"--mbox", folder.dir() + "../" + folder.path().filename().string() + "/a.qib", "--force"}, 1, isMail,
         oldText},
        {{"--mbox", (out.path() / "hard.qib").string(), "--force"}, 1, isMail, oldText},
        {{"--mbox", (out.path() / "link.qib").string(), "--force", "--eml", eml.string()}, 1, isMail, oldText},
    };
    const std::string mailABytes = ReadFile(mailA);
    for (const Case& c : cases) {
        std::string label;
        for (const std::string& a : c.extra) label += a + ' ';
        // Written anew for each case, because the forced exports replace it and the next case
        // needs the old text again.
        std::ofstream(old, std::ios::binary) << oldText;
        // The replacement must take over this mode too, not just the path.
        fs::permissions(old, fs::perms(0640));
        std::vector<std::string> args{"export", folder.dir()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const Result r = RunTool(args);
        EXPECT_EQ(r.code, c.code) << label << r.err;
        if (!c.err.empty() && c.err[0] == ':')
            EXPECT_NE(r.err.find(c.err), std::string::npos) << label << r.err;
        else
            EXPECT_EQ(r.err, c.err) << label;
        // Covers both outcomes: a refused or failed export leaves the old text, a forced one
        // leaves the full export.
        EXPECT_EQ(ReadFile(old), c.expected) << label;
        EXPECT_EQ(fs::status(old).permissions(), fs::perms(0640)) << label;
        // A forced export through the link must replace the file it points to, not the link
        // itself.
        EXPECT_TRUE(fs::is_symlink(out.path() / "link.mbox")) << label;
        // The hard link and the symbolic link lead to this mail, so writing through either would
        // change these bytes.
        EXPECT_EQ(ReadFile(mailA), mailABytes) << label;
        EXPECT_FALSE(fs::exists(eml)) << label;  // refused before anything is written
        // The exact set of names also shows a temporary file left behind by a failed or finished
        // export.
        EXPECT_EQ(NamesIn(out.path()), (std::set<std::string>{"fresh.mbox", "hard.qib", "link.mbox", "link.qib",
                                                               "old.mbox"}))
            << label;
    }

    // An unreadable mail may be one the old file holds: it stays.
    fs::create_directory(folder.path() / "broken.qib");
    // The last case left the old text here already; writing it again keeps this step independent
    // of the table's order.
    std::ofstream(old, std::ios::binary) << oldText;
    Result r = RunTool({"export", folder.dir(), "--mbox", old.string(), "--force"});
    EXPECT_EQ(r.code, 1);
    // Two lines on stderr: first which mail failed, then what that means for the old file, which
    // stays although --force was given.
    EXPECT_EQ(r.err, "qibtool: cannot read " + folder.dir() + "broken.qib: Is a directory\nqibtool: " + old.string() +
                         " is left unchanged: not every mail could be read\n");
    EXPECT_EQ(ReadFile(old), oldText);
    // A new file still gets the mails that could be read.
    r = RunTool({"export", folder.dir(), "--mbox", (out.path() / "new.mbox").string()});
    EXPECT_EQ(r.code, 1);
    // The same bytes as the reference: the unreadable entry adds nothing, not even an empty
    // message.
    EXPECT_EQ(ReadFile(out.path() / "new.mbox"), exported);
}

// Outputs that are no regular files are written in place, existing or not.
TEST(QibtoolExport, DevicesAndPipesWrittenInPlace) {
    TempFolder folder("export_in_place");
    folder.Write("a.qib", Mail("<a@example.jp>", "A", "Mon, 5 Jan 1998 10:15:00 +0900", "a\r\n"));
    Result r = RunTool({"export", folder.dir(), "--mbox", "/dev/null"});
    EXPECT_EQ(r.code, 0) << r.err;

    // The pipe lies in the mail folder itself, so the list of names at the end covers both the
    // pipe and anything written beside it.
    const fs::path fifo = folder.path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string piped;
    // Opening a pipe for reading waits for a writer, so it needs its own thread; on this one the
    // export would never start.
    std::thread reader([&] { piped = ReadFile(fifo); });
    r = RunTool({"export", folder.dir(), "--mbox", fifo.string()});
    // Were the export to fail before opening the pipe, join() would wait forever without this.
    // O_NONBLOCK makes the open fail at once when the reader has already finished, hence the check
    // before closing.
    const int unblock = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);  // a reader still waiting sees the end
    if (unblock >= 0) ::close(unblock);
    // Joined before piped is read, since the other thread writes it.
    reader.join();
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(piped.rfind("From a@example.jp Mon Jan  5 01:15:00 1998\nFrom: <a@example.jp>\n", 0), 0u) << piped;
    // The pipe is still there under its name and has no temporary file beside it, so it was
    // written to and not replaced.
    EXPECT_EQ(NamesIn(folder.path()), (std::set<std::string>{"a.qib", "pipe"}));
}
