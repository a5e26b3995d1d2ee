/*
 * Checks how toolkit::IniFile reads, edits and saves a settings file. A test typically writes a
 * file into its own temporary folder, opens it, changes keys and calls UpdateFile, which brings
 * the changes to disk. The result is then compared byte for byte, and the folder's names are
 * listed to show that no temporary file stayed behind. Failures are provoked with real means:
 * missing folders, mode bits, a file size limit and sparse files.
 */
#include "ini_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "errors.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR LF as it is, so line ends can be compared. A file that cannot be opened
// gives an empty string.
std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A set makes the comparison independent of the order in which the folder is listed. Subfolders
// are named but not entered.
std::set<std::string> FolderNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Mixes the three line ends CR LF, LF and a lone CR, and ends without one. [Alpha] comes back as
// [ALPHA] after another section, and [ beta ]x has spaces inside the brackets and text behind
// them. The keys carry spaces, paired and unpaired quotes, a duplicate and a line without an
// equals sign.
const char kReadSample[] =
    "top=before any section\r\n"
    "; comment=not a key\r\n"
    "[Alpha]\r\n"
    "  Key One  =  spaced value  \r\n"
    "quoted=\"  padded  \"\r\n"
    "single='x'\r\n"
    "half=\"open\r\n"
    "dup=first\r\n"
    "dup=second\r\n"
    "noequals\r\n"
    "number= 42 \r\n"
    "\r\n"
    "[ beta ]x\r\n"
    "k=v\n"
    "[ALPHA]\r"
    "late=in the second alpha\r"
    "dup=third";

}  // namespace

// Names match without regard to case, and both Alpha sections count as one. Spaces around a value
// go, then one matching pair of quotes, which is why the spaces inside quoted survive; a lone
// quote stays. Of the three dup lines the first wins. A key above the first header cannot be
// reached, not even through an empty section name.
TEST(IniFileRead, SectionsKeysAndValuesAsTheProfileReadsThem) {
    TempFolder dir("ini_read");
    dir.Write("a.ini", kReadSample);
    const toolkit::IniFile ini((dir.path() / "a.ini").string());
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> value;
    } cases[] = {
        {"alpha", "KEY ONE", "spaced value"},
        {"Alpha", "quoted", "  padded  "},
        {"Alpha", "single", "x"},
        {"Alpha", "half", "\"open"},
        {"Alpha", "dup", "first"},
        {"Alpha", "late", "in the second alpha"},
        {"Alpha", "noequals", std::nullopt},
        {"Alpha", "; comment", std::nullopt},
        {"Alpha", "top", std::nullopt},
        {"", "top", std::nullopt},
        {"BETA", "k", "v"},
        {"beta", "dup", std::nullopt},
        {"Gamma", "k", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = ini.ReadValue(c.section, c.key);
        EXPECT_EQ(got ? std::optional<std::string>(std::string(*got)) : std::nullopt, c.value)
            << c.section << "/" << c.key;
    }
    EXPECT_EQ(ini.ReadString("Gamma", "k", "fallback"), "fallback");

    std::vector<std::string> keys;
    // The walk differs from a lookup: it gives duplicates too, in file order across both Alpha
    // sections and in the file's own spelling. The comment and the line without an equals sign are
    // left out.
    ini.ForEachKey("alpha", [&](std::string_view key, std::string_view) { keys.emplace_back(key); });
    EXPECT_EQ(keys, (std::vector<std::string>{"Key One", "quoted", "single", "half", "dup", "dup", "number", "late",
                                              "dup"}));
    EXPECT_EQ(ini.ReadInteger("Alpha", "number", -1), 42);
}

// The whole value must be a number that fits an int, otherwise the default is returned: 2147483647
// is the largest that passes, and 2147483648 gives -99 instead of wrapping round. No valid row
// expects -99, so the default cannot be mistaken for a value read.
TEST(IniFileRead, IntegersAreWholeDecimalNumbers) {
    TempFolder dir("ini_int");
    const std::pair<const char*, int> cases[] = {
        {"12", 12},  {"-3", -3}, {"+7", 7},    {"0", 0},   {"2147483647", 2147483647},
        {"x", -99},  {"12x", -99}, {"", -99},  {"+-1", -99}, {"0x10", -99}, {"2147483648", -99}, {"1 2", -99},
    };
    for (const auto& [text, expected] : cases) {
        dir.Write("n.ini", std::string("[S]\nn=") + text + "\n");
        EXPECT_EQ(toolkit::IniFile((dir.path() / "n.ini").string()).ReadInteger("S", "n", -99), expected) << text;
    }
    EXPECT_EQ(toolkit::IniFile((dir.path() / "n.ini").string()).ReadInteger("S", "absent", -99), -99);
}

// Deleting a key that is not there is no change, so UpdateFile has nothing to save and must not
// create the file.
TEST(IniFileRead, MissingFileIsEmptyAndNotCreated) {
    TempFolder dir("ini_missing");
    toolkit::IniFile ini((dir.path() / "none.ini").string());
    EXPECT_FALSE(ini.ReadValue("S", "k"));
    ini.DeleteKey("S", "k");
    EXPECT_FALSE(ini.Modified());
    ini.UpdateFile();
    EXPECT_TRUE(FolderNames(dir.path()).empty());
}

// In the first row x keeps the spaces around its equals sign, and added takes its place after the
// section's last key, before the trailing comment, not at the section's end. z=3 had no line end
// and gets one before w=4 follows. New sections come after a blank line. Line ends follow the
// file, LF in the second row; a new file gets CR LF and the names as first written, here MAIN and
// X.
TEST(IniFileWrite, TouchesOnlyTheKeysWrittenOrDeleted) {
    TempFolder dir("ini_write");
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    } cases[] = {
        {"CR LF with comments, blank lines and other sections",
         "; settings\r\n[Other]\r\na=1\r\n\r\n[Main]\r\nx = old\r\ny=2\r\n; trailing comment\r\n\r\n[Last]\r\nz=3",
         "; settings\r\n[Other]\r\na=1\r\n\r\n[Main]\r\nx = new\r\nadded=v\r\n; trailing comment\r\n\r\n"
         "[Last]\r\nz=3\r\nw=4\r\n\r\n[New]\r\nk=1\r\n"},
        {"LF without a final line end",
         "[Main]\nx=old\ny=2",
         "[Main]\nx=new\nadded=v\n\n[Last]\nw=4\n\n[New]\nk=1\n"},
        {"new file", "", "[MAIN]\r\nX=new\r\nadded=v\r\n\r\n[Last]\r\nw=4\r\n\r\n[New]\r\nk=1\r\n"},
    };
    for (const Case& c : cases) {
        const fs::path path = dir.path() / "w.ini";
        // Clears the previous row's result; the last row needs the file to be absent, not empty.
        fs::remove(path);
        if (!c.before.empty()) dir.Write("w.ini", c.before);
        toolkit::IniFile ini(path.string());
        ini.WriteString("MAIN", "X", "new");
        ini.WriteString("main", "added", "v");
        ini.DeleteKey("Main", "Y");
        ini.WriteString("Last", "w", "4");
        ini.WriteInteger("New", "k", 1);
        ini.UpdateFile();
        EXPECT_EQ(FileText(path), c.after) << c.name;
        EXPECT_EQ(FolderNames(dir.path()), std::set<std::string>{"w.ini"}) << c.name;
    }
}

// Reading trims spaces and strips a pair of quotes, so values such as " lead" or "'q'" come back
// whole only if writing protects them. The length 8 keeps the NUL inside the last value, where a
// plain literal would end.
TEST(IniFileWrite, ValuesComeBackAsWritten) {
    TempFolder dir("ini_values");
    const fs::path path = dir.path() / "v.ini";
    const std::string values[] = {"plain", " lead", "trail ", "\ttab", "\"q\"", "'q'", "\"half", "'", "",
                                  "a=b", "[x]", "; not a comment", "\x93\xfa\x96\x7b", std::string("nul\0byte", 8)};
    {
        toolkit::IniFile ini(path.string());
        for (std::size_t i = 0; i < std::size(values); ++i) ini.WriteString("S", "k" + std::to_string(i), values[i]);
        ini.UpdateFile();
    }
    // A second object reads from the disk, so the values cannot come from the writer's memory.
    toolkit::IniFile ini(path.string());
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(ini.ReadString("S", "k" + std::to_string(i), "absent"), values[i]) << i;
    // Writing what is there already changes nothing.
    ini.WriteString("s", "K1", " lead");
    EXPECT_FALSE(ini.Modified());
}

// Changing a key raises nothing even for a hopeless path; the error comes from UpdateFile and
// carries the path as the caller gave it.
TEST(IniFileWrite, UnwritablePathsRaiseTheWriteErrorAndLeaveNoTrace) {
    TempFolder dir("ini_unwritable");
    dir.Write("plain", "a regular file");
    fs::create_directory(dir.path() / "folder");
    const std::string paths[] = {
        (dir.path() / "missing" / "print.ini").string(),  // folder does not exist
        (dir.path() / "plain" / "print.ini").string(),    // "folder" is a regular file
        (dir.path() / "folder").string(),                 // the file is a folder
    };
    for (const std::string& path : paths) {
        toolkit::IniFile ini(path);
        ini.WriteString("S", "k", "v");
        try {
            ini.UpdateFile();
            ADD_FAILURE() << "no error for " << path;
        } catch (const toolkit::WriteError& e) {
            EXPECT_EQ(e.kind(), toolkit::ErrorKind::CannotWrite);
            EXPECT_EQ(e.fileName(), path);
            EXPECT_FALSE(e.reason().empty()) << e.what();
        }
    }
    // A temporary file made before the failure would show up here or inside the folder that stands
    // in the file's place.
    EXPECT_EQ(FolderNames(dir.path()), (std::set<std::string>{"folder", "plain"}));
    EXPECT_TRUE(FolderNames(dir.path() / "folder").empty());
}

TEST(IniFileWrite, AFailureWhileWritingKeepsTheOldFile) {
    TempFolder dir("ini_partial");
    const std::string before = "[S]\r\nk=old\r\n";
    dir.Write("p.ini", before);
    const std::string path = (dir.path() / "p.ini").string();
    toolkit::IniFile ini(path);
    // Far more than the 4096 bytes allowed below, so the save cannot finish.
    ini.WriteString("S", "k", std::string(200000, 'x'));

    // A file size limit makes the write fail part way.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    rlimit small = oldLimit;
    // Only the soft limit is lowered, so the process may raise it again without privileges. With
    // SIGXFSZ ignored, a write beyond the limit fails with EFBIG; by default the signal would end
    // the test program.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        ini.UpdateFile();
    } catch (const toolkit::WriteError&) {
        threw = true;
    }
    // Put back before the checks, so that their reports are not held to the limit if the output
    // goes to a file. For this reason the exception is only noted above.
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(threw);
    EXPECT_EQ(FileText(path), before);
    EXPECT_EQ(FolderNames(dir.path()), std::set<std::string>{"p.ini"});
}

// A save that renamed a new file onto the given path would turn the link into a regular file and
// leave real.ini unchanged. The link has to be followed first, and the new content has to carry
// the old mode, here 0640.
TEST(IniFileWrite, KeepsTheFileModeAndSymbolicLinks) {
    TempFolder dir("ini_mode");
    dir.Write("real.ini", "[S]\nk=1\n");
    fs::permissions(dir.path() / "real.ini", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("real.ini", dir.path() / "link.ini");
    toolkit::IniFile ini((dir.path() / "link.ini").string());
    ini.WriteString("S", "k", "2");
    ini.UpdateFile();
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.ini"));
    EXPECT_EQ(FileText(dir.path() / "real.ini"), "[S]\nk=2\n");
    EXPECT_EQ(fs::status(dir.path() / "real.ini").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// If the mark were taken as text, the first line would not start with a bracket and [S] would not
// be found. A file holding nothing but the mark counts as empty: [S] follows it directly, without
// the blank line that comes before [T].
TEST(IniFileByteOrderMark, ReadAsIfAbsentAndKeptOnWriting) {
    TempFolder dir("ini_bom");
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        std::string before, after;
    } cases[] = {
        {bom + "[S]\r\nk=1\r\n", bom + "[S]\r\nk=2\r\n\r\n[T]\r\nn=1\r\n"},
        {bom, bom + "[S]\r\nk=2\r\n\r\n[T]\r\nn=1\r\n"},
        {"[S]\nk=1\n", "[S]\nk=2\n\n[T]\nn=1\n"},  // no mark is added
    };
    const std::string path = (dir.path() / "b.ini").string();
    for (const Case& c : cases) {
        dir.Write("b.ini", c.before);
        toolkit::IniFile ini(path);
        // The row with only the mark has no key to read yet.
        if (c.before.size() > bom.size()) {
            EXPECT_EQ(ini.ReadString("S", "k", ""), "1");
        }
        ini.WriteString("S", "k", "2");
        ini.WriteInteger("T", "n", 1);
        ini.UpdateFile();
        EXPECT_EQ(FileText(path), c.after);
    }
}

// Opening such a file raises nothing: it reads as empty, and ThrowIfTooLarge reports the size on
// request. UpdateFile must refuse, since saving from that empty state would replace the whole file
// with a single key.
TEST(IniFileBounds, ATooLargeFileIsNeitherReadNorReplaced) {
    TempFolder dir("ini_large");
    const std::string path = (dir.path() / "print.ini").string();
    // Sparse files: the one just over the bound is read whole by a reader without
    // one; the 3 GB one would take that much memory.
    for (const unsigned long long size : {toolkit::IniFile::kMostBytes + 1, 3ull << 30}) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, "[S]\nk=1\n", 8, 0), 8);
        // Growing a file this way leaves a hole that reads as zero bytes and takes up hardly any
        // disk space.
        if (::ftruncate(fd, static_cast<off_t>(size)) != 0) GTEST_SKIP() << "no sparse files here";
        ::close(fd);

        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        toolkit::IniFile ini(path);
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        // ru_maxrss is the peak memory use, in kB on Linux, so the difference is what opening the
        // file added to the peak: less than 16 MB even for the 3 GB file.
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 16 * 1024) << "kB taken for " << size;

        EXPECT_FALSE(ini.ReadValue("S", "k"));
        try {
            ini.ThrowIfTooLarge();
            ADD_FAILURE() << "not too large: " << size;
        } catch (const toolkit::FileTooLargeError& e) {
            EXPECT_EQ(e.fileName(), path);
            EXPECT_EQ(e.size(), size);
            EXPECT_STREQ(e.what(), (path + " is too large (" + std::to_string(size) + " bytes)").c_str());
        }
        ini.WriteString("S", "k", "2");
        EXPECT_THROW(ini.UpdateFile(), toolkit::WriteError);
        EXPECT_EQ(fs::file_size(path), size);
        EXPECT_EQ(FolderNames(dir.path()), std::set<std::string>{"print.ini"});
    }
    // At the bound the file is read.
    dir.Write("print.ini", "[S]\nk=1\n");
    // Exactly kMostBytes is still allowed; the zero bytes behind the key do not disturb reading
    // it.
    fs::resize_file(path, toolkit::IniFile::kMostBytes);
    const toolkit::IniFile ini(path);
    EXPECT_EQ(ini.ReadString("S", "k", ""), "1");
    EXPECT_NO_THROW(ini.ThrowIfTooLarge());
}

// Temporary files are named after the target, the process id and a number. With id 4321,
// p.ini.4321-17.tmp goes, because that process has ended.
TEST(IniFileWrite, RemovesOnlyTheTemporaryFilesOfSavesThatDied) {
    TempFolder dir("ini_stale");
    // A process that has ended: its id names no process any more.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit leaves at once, without running the exit handlers or flushing the output buffers
    // copied from the parent.
    if (child == 0) ::_exit(0);
    // Until it is waited for, an ended child still holds its id as a zombie and would pass for a
    // live process.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child), self = std::to_string(::getpid());
    const std::set<std::string> stale = {"p.ini." + dead + "-0.tmp", "p.ini." + dead + "-17.tmp"};
    // Each name misses the pattern in one respect or belongs to a live process: another target, no
    // number, something after .tmp, a leading zero, or an id that is not a number. Removing on a
    // looser match would delete files that no save made.
    const std::set<std::string> kept = {
        "p.ini.1-0.tmp",  // a live process's save in progress
        "p.ini." + self + "-3.tmp",
        "other.ini." + dead + "-0.tmp",
        "p.ini." + dead + ".tmp",
        "p.ini." + dead + "-0.tmp.keep",
        "p.ini.0" + dead + "-0.tmp",
        "p.ini.x-0.tmp",
        "p.ini.tmp",
    };
    dir.Write("p.ini", "[S]\nk=1\n");
    for (const auto& name : stale) dir.Write(name, "half a save");
    for (const auto& name : kept) dir.Write(name, "not ours to remove");

    toolkit::IniFile ini((dir.path() / "p.ini").string());
    ini.WriteString("S", "k", "2");
    ini.UpdateFile();
    std::set<std::string> expected = kept;
    expected.insert("p.ini");
    EXPECT_EQ(FolderNames(dir.path()), expected);
    EXPECT_EQ(FileText(dir.path() / "p.ini"), "[S]\nk=2\n");
}

// Only the owner's write bit decides: the second mode, 0520, lets the group write and is still
// refused. A replaced file must end up with the mode it had, whatever mode the new one was created
// with.
TEST(IniFileWrite, KeepsTheModeAndLeavesAFileItsOwnerMayNotWrite) {
    TempFolder dir("ini_modes");
    const std::string path = (dir.path() / "m.ini").string();
    // By the mode bits alone: root may write any file, but a file made read-only stays so.
    const struct {
        fs::perms mode;
        bool replaced;
    } cases[] = {
        {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, false},
        {fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_write, false},
        {fs::perms::owner_read | fs::perms::owner_write, true},
        {fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read, true},
    };
    for (const auto& c : cases) {
        // The row before may have left the file read-only, and then the next Write could not renew
        // its content.
        if (fs::exists(path)) fs::permissions(path, fs::perms::owner_all);
        dir.Write("m.ini", "[S]\nk=1\n");
        fs::permissions(path, c.mode);
        toolkit::IniFile ini(path);
        ini.WriteString("S", "k", "2");
        if (c.replaced) {
            ini.UpdateFile();
        } else {
            try {
                ini.UpdateFile();
                ADD_FAILURE() << "replaced a read-only file, mode " << static_cast<int>(c.mode);
            } catch (const toolkit::WriteError& e) {
                EXPECT_EQ(e.kind(), toolkit::ErrorKind::CannotWrite);
                EXPECT_EQ(e.fileName(), path);
                // The reason is the system's text for EACCES even when root runs the test and the
                // system itself would allow the write.
                EXPECT_EQ(e.reason(), std::strerror(EACCES));
            }
        }
        EXPECT_EQ(FileText(path), c.replaced ? "[S]\nk=2\n" : "[S]\nk=1\n");
        EXPECT_EQ(fs::status(path).permissions(), c.mode);
        EXPECT_EQ(FolderNames(dir.path()), std::set<std::string>{"m.ini"});
    }
}
