// Hostile files and arguments through the real qibtool binary: exit code,
// message, and no hang (every run has a time limit).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "temp_folder.h"

namespace {

// What descriptor 1 of the child leads to. The number of the value appears in failure labels, from
// 0 for File to 3 for Terminal.
enum class Stdout { File, DevFull, Closed, Terminal };

// A normal exit gives its exit code, death by a signal 128 plus the signal number. The -1 also
// remains when no terminal could be opened. out is filled only for File and Terminal; err is
// filled for every run that was started.
struct Outcome {
    int code = -1;  // -1: killed after the time limit
    std::string out;
    std::string err;
};

// qibtool lies beside this test program.
std::string ToolPath() {
    // The link names the running test program itself, so the result does not depend on the current
    // directory.
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "qibtool").string();
}

// Binary mode keeps CR and control bytes as written. A file that cannot be opened yields an empty
// string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts the tool as a child process with its three standard streams redirected, then polls until
// it ends or the time limit passes. stdin and stderr go through files in scratch, so they need no
// draining; only a terminal has to be read while the child runs.
Outcome RunTool(const std::vector<std::string>& args, Stdout mode, const TempFolder& scratch,
                const std::string& input = {}) {
    // The names are fixed, so each run overwrites the last one's files and two runs must not share
    // a scratch folder at the same time.
    const std::filesystem::path inPath = scratch.path() / "stdin", outPath = scratch.path() / "stdout",
                                errPath = scratch.path() / "stderr";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the child opens it.
    std::ofstream(inPath, std::ios::binary) << input;
    // Output of an earlier run must not be read back as this one's.
    std::filesystem::remove(outPath);
    int master = -1, slave = -1;
    if (mode == Stdout::Terminal && ::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return {};

    // argv owns the text and cargv only points into it, so argv must not change once the pointers
    // are taken. Both are built before the fork, which leaves the child with little more than
    // system calls to make.
    std::vector<std::string> argv{ToolPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    const pid_t pid = ::fork();
    // Child side: redirect, then replace the process image. _exit is reached only if execv fails;
    // it ends the child without running the test program's exit handlers or flushing its copied
    // buffers, and 127 then shows up as the exit code.
    if (pid == 0) {
        ::dup2(::open(inPath.c_str(), O_RDONLY), 0);
        ::dup2(::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
        if (mode == Stdout::File) ::dup2(::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
        // Opening /dev/full succeeds and each write to it fails with "No space left on device", so
        // the error appears only when output is really written.
        if (mode == Stdout::DevFull) ::dup2(::open("/dev/full", O_WRONLY), 1);
        // A write to the free descriptor fails with "Bad file descriptor", unless the tool opens
        // something first, which would get the lowest free number.
        if (mode == Stdout::Closed) ::close(1);
        if (mode == Stdout::Terminal) ::dup2(slave, 1);
        ::execv(cargv[0], cargv.data());
        ::_exit(127);
    }
    // The parent must not hold the slave side: the last read below ends only when no process has
    // it open.
    if (slave >= 0) ::close(slave);

    Outcome r;
    int status = 0;
    // The steady clock is not moved by changes of the system time, so the limit stays 30 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        if (master >= 0) {
            // Drain the terminal so a long output cannot stall the child.
            pollfd p{master, POLLIN, 0};
            char chunk[4096];
            // The zero timeout makes poll return at once, so a silent child cannot hold up the
            // loop and its deadline check.
            while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
                const ssize_t n = ::read(master, chunk, sizeof chunk);
                if (n <= 0) break;
                r.out.append(chunk, static_cast<std::size_t>(n));
            }
        }
        // WNOHANG returns 0 while the child runs. This comes before the deadline check, so a child
        // that has just finished keeps its real code.
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            // A crash is thus distinct from the codes the tests expect: SIGSEGV, 11, gives 139 and
            // SIGABRT, 6, gives 134.
            r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            // The killed child has been reaped, and r.code is left at -1, which no test expects.
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Output written between the last drain and the child's exit still waits in the terminal. The
    // loop reads until end of file or the error that a terminal without a slave side reports.
    if (master >= 0) {
        char chunk[4096];
        ssize_t n;
        while ((n = ::read(master, chunk, sizeof chunk)) > 0) r.out.append(chunk, static_cast<std::size_t>(n));
        ::close(master);
    }
    if (mode == Stdout::File) r.out = ReadFile(outPath);
    r.err = ReadFile(errPath);
    return r;
}

// The subject holds ESC and BEL in the form that sets a window title, the body an ESC sequence
// that clears the screen, a DEL and a TAB. Sent raw, all but the TAB would act on a terminal or
// vanish from view.
const char kMail[] =
    "From: \"Eve\" <eve@example.jp>\r\nSubject: a\x1B]0;title\x07z\r\nDate: 1 Feb 2009 00:00:00 GMT\r\n\r\n"
    "x\x1B[2Jy\x7Fz\tw\r\n";

class HostileInput : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so a missing binary gives this
        // one message and not a row of code 127 failures.
        if (!std::filesystem::exists(ToolPath())) GTEST_FAIL() << "build qibtool first: " << ToolPath();
        mails.Write("good.qib", kMail);
        mails.Write("text.txt", "abc\r\n");
        // Opening a FIFO for reading waits for a writer, and none ever comes; a tool that opened
        // it would run into the time limit.
        ASSERT_EQ(::mkfifo((mails.path() / "fifo.qib").c_str(), 0600), 0);
        // Reading this one would never reach an end.
        std::filesystem::create_symlink("/dev/zero", mails.path() / "zero.qib");
        std::filesystem::create_directory(mails.path() / "dir.qib");
    }
    // dir() ends in a separator, so plain joining works, also for names that do not exist, such as
    // "no/out.pdf".
    std::string At(const std::string& name) const { return mails.dir() + name; }

    TempFolder mails{"hostile_mails"};
    TempFolder scratch{"hostile_scratch"};
};

TEST_F(HostileInput, FilesAndArgumentsFailWithTheReason) {
    const std::string dir = mails.dir();
    // Shared by the print cases that must fail before writing, so one check at the end covers
    // them. The font case succeeds and therefore writes to a different file.
    const std::string pdf = At("out.pdf");
    // The expected text runs across the line break, which also fixes that the usage of print
    // follows the reason directly.
    const std::string sizeRange = "--size takes 1 to 200 points\nusage: qibtool print";
    const std::string columnRange = "--columns takes 1 to 3\nusage: qibtool print";
    // One run of the tool each, with the stdout it gets and the code and messages it must give.
    struct Case {
        std::vector<std::string> args;
        Stdout out;
        int code;
        std::vector<std::string> messages;  // each a part of stderr
    } cases[] = {
        // Entries that are no regular files are named with the reason, never opened.
        {{"list", dir}, Stdout::File, 1,
         {"cannot read " + At("fifo.qib") + ": not a regular file\n",
          "cannot read " + At("zero.qib") + ": not a regular file\n",
          "cannot read " + At("dir.qib") + ": Is a directory\n"}},
        {{"show", At("fifo.qib")}, Stdout::File, 1, {"qibtool: cannot open " + At("fifo.qib") + ": not a regular file\n"}},
        {{"show", At("zero.qib")}, Stdout::File, 1, {"qibtool: cannot open " + At("zero.qib") + ": not a regular file\n"}},
        {{"show", mails.path().string()}, Stdout::File, 1,
         {"qibtool: cannot open " + mails.path().string() + ": Is a directory\n"}},
        {{"show", At("missing.qib")}, Stdout::File, 1,
         {"qibtool: cannot open " + At("missing.qib") + ": No such file or directory\n"}},
        {{"list", At("missing")}, Stdout::File, 1, {"qibtool: folder " + At("missing") + " does not exist\n"}},
        {{"list", At("good.qib")}, Stdout::File, 1, {"qibtool: " + At("good.qib") + " is not a folder\n"}},
        // Output that cannot be written is a failure.
        {{"show", At("good.qib")}, Stdout::DevFull, 1,
         {"qibtool: cannot write standard output: No space left on device\n"}},
        {{"list", dir}, Stdout::DevFull, 1, {"cannot write standard output: No space left on device"}},
        {{"--help"}, Stdout::DevFull, 1, {"cannot write standard output: No space left on device"}},
        {{"decode", "jis"}, Stdout::DevFull, 1, {"cannot write standard output: No space left on device"}},
        {{"show", At("good.qib")}, Stdout::Closed, 1, {"cannot write standard output: Bad file descriptor"}},
        {{"list", dir}, Stdout::Closed, 1, {"cannot write standard output: Bad file descriptor"}},
        {{"--help"}, Stdout::Closed, 1, {"cannot write standard output: Bad file descriptor"}},
        {{"print", At("text.txt"), "--pdf", "/dev/full"}, Stdout::File, 1,
         {"qibtool: cannot write /dev/full: No space left on device\n"}},
        {{"print", At("text.txt"), "--pdf", At("no/out.pdf")}, Stdout::File, 1,
         {"qibtool: cannot write " + At("no/out.pdf") + ": No such file or directory\n"}},
        {{"print", At("text.txt"), "--pdf", dir}, Stdout::File, 1, {"cannot write " + dir + ": Is a directory"}},
        // Values the page layout cannot honour are usage errors.
        {{"print", At("text.txt"), "--pdf", pdf, "--size", "0"}, Stdout::File, 2, {sizeRange}},
        {{"print", At("text.txt"), "--pdf", pdf, "--size", "5000"}, Stdout::File, 2, {sizeRange}},
        {{"print", At("text.txt"), "--pdf", pdf, "--size", "999999999"}, Stdout::File, 2, {sizeRange}},
        {{"print", At("text.txt"), "--pdf", pdf, "--columns", "0"}, Stdout::File, 2, {columnRange}},
        {{"print", At("text.txt"), "--pdf", pdf, "--columns", "4"}, Stdout::File, 2, {columnRange}},
        {{"print", At("text.txt"), "--pdf", pdf, "--columns", "1000"}, Stdout::File, 2, {columnRange}},
        {{"print", At("text.txt"), "--pdf", pdf, "--columns", "3", "--line-numbers", "--size", "200"}, Stdout::File, 1,
         {"No room for text"}},
        {{"print", At("text.txt"), "--pdf", At("font.pdf"), "--font", "NoSuchFont"}, Stdout::File, 0,
         {"qibtool: font 'NoSuchFont' not found; '"}},
        // A settings file that cannot be used stops the print before anything is written.
        {{"print", At("text.txt"), "--pdf", pdf, "--settings", At("fifo.qib")}, Stdout::File, 1,
         {"qibtool: cannot read " + At("fifo.qib") + ": not a regular file\n"}},
        {{"print", At("text.txt"), "--pdf", pdf, "--settings", At("text.txt")}, Stdout::File, 1,
         {"qibtool: " + At("text.txt") + " holds no print settings\n"}},
        {{"settings", At("dir.qib")}, Stdout::File, 1,
         {"qibtool: cannot read " + At("dir.qib") + ": Is a directory\n"}},
        {{"settings", At("zero.qib")}, Stdout::File, 1,
         {"qibtool: cannot read " + At("zero.qib") + ": not a regular file\n"}},
    };
    // print and settings run qibtool-print, built only with Qt.
    const bool havePrint = std::filesystem::exists(std::filesystem::path(ToolPath()).parent_path() / "qibtool-print");
    for (const Case& c : cases) {
        // Without the helper program these cases cannot give their expected results, so they are
        // passed over and the others still run.
        if ((c.args[0] == "print" || c.args[0] == "settings") && !havePrint) continue;
        std::string label;
        for (const std::string& a : c.args) label += a + ' ';
        label += "(stdout " + std::to_string(static_cast<int>(c.out)) + ")";
        // Each run gets this input on stdin; the decode case names no file and takes its text from
        // here.
        const Outcome r = RunTool(c.args, c.out, scratch, "abc\n");
        EXPECT_EQ(r.code, c.code) << label << '\n' << r.err;
        // Searched as parts, since one run may report several entries and the font message goes on
        // with the name of a substitute.
        for (const std::string& m : c.messages) EXPECT_NE(r.err.find(m), std::string::npos) << label << '\n' << r.err;
    }
    // A failed print leaves no PDF behind.
    if (havePrint) {
        EXPECT_FALSE(std::filesystem::exists(pdf));
    }
}

// A bad entry costs the exit code but not the other rows.
TEST_F(HostileInput, GoodRowsStillListedBesideBadEntries) {
    const Outcome r = RunTool({"list", mails.dir()}, Stdout::File, scratch);
    EXPECT_EQ(r.code, 1);
    // stdout is a file here, so the control bytes of the subject are expected raw.
    EXPECT_NE(r.out.find(" a\x1B]0;title\x07z;09/02/01;Eve;eve@example.jp\n"), std::string::npos) << r.out;
    // One good row and three bad ones make 4; text.txt lacks the extension and adds none.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 4);  // three unreadable rows listed empty
}

// On a terminal, control characters become visible escapes; in a file they stay.
TEST_F(HostileInput, ControlCharactersEscapedOnATerminalOnly) {
    // Only good.qib is left as a mail, so the output can be compared whole and the exit code is 0.
    std::filesystem::remove(mails.path() / "fifo.qib");
    std::filesystem::remove(mails.path() / "zero.qib");
    std::filesystem::remove(mails.path() / "dir.qib");
    Outcome r = RunTool({"show", At("good.qib")}, Stdout::Terminal, scratch);
    EXPECT_EQ(r.code, 0);
    // The letter after the caret is the control code with bit 0x40 flipped: ESC 0x1B becomes 0x5B
    // "[", DEL 0x7F becomes 0x3F "?". TAB passes unchanged.
    EXPECT_EQ(r.out, "x^[[2Jy^?z\tw\r\n");  // the terminal adds its CR
    r = RunTool({"list", mails.dir()}, Stdout::Terminal, scratch);
    EXPECT_EQ(r.out, " a^[]0;title^Gz;09/02/01;Eve;eve@example.jp\r\n");
    r = RunTool({"show", At("good.qib")}, Stdout::File, scratch);
    // The same mail sent to a file keeps its bytes, except that the CR LF of the mail comes out as
    // LF.
    EXPECT_EQ(r.out, "x\x1B[2Jy\x7Fz\tw\n");
}

// /dev/stdout leads to the file the shell opened: written there, not
// refused as an existing file nor replaced beside it.
TEST_F(HostileInput, ExportToStandardOutput) {
    std::filesystem::remove(mails.path() / "fifo.qib");
    std::filesystem::remove(mails.path() / "zero.qib");
    std::filesystem::remove(mails.path() / "dir.qib");
    // The child's stdout file already exists when the tool starts, so the run without --force is
    // the one that would be refused if it were taken for an ordinary target.
    for (const bool force : {false, true}) {
        std::vector<std::string> args{"export", mails.dir(), "--mbox", "/dev/stdout"};
        if (force) args.push_back("--force");
        const Outcome r = RunTool(args, Stdout::File, scratch);
        EXPECT_EQ(r.code, 0) << r.err;
        // rfind with position 0 tests only the start of the text, so 0 means the output begins
        // with this. The separator line gives the date in GMT, as the mail does.
        EXPECT_EQ(r.out.rfind("From eve@example.jp Sun Feb  1 00:00:00 2009\nFrom: \"Eve\"", 0), 0u) << r.out;
    }
    // ... but never into a mail.
    const Outcome r = RunTool({"export", mails.dir(), "--mbox", At("good.qib"), "--force"}, Stdout::File, scratch);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "qibtool: cannot write " + At("good.qib") + ": it is the mail " + At("good.qib") +
                         " being exported\n");
    // Not only refused but untouched: the mail must still equal the bytes SetUp wrote, even though
    // --force was given.
    EXPECT_EQ(ReadFile(At("good.qib")), kMail);
}

}  // namespace
