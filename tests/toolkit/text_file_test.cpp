#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "errors.h"
#include "temp_folder.h"
#include "text_file.h"

// Only regular files are read; anything else fails at once with the reason,
// and a FIFO or a device is never opened (neither blocks nor reads without end).
TEST(ReadWholeFile, RegularFilesOnlyWithTheReason) {
    TempFolder folder("text_file_kinds");
    folder.Write("mail.qib", std::string("a\0b\r\n", 5));
    std::filesystem::create_symlink(folder.path() / "mail.qib", folder.path() / "link.qib");
    std::filesystem::create_symlink("/dev/zero", folder.path() / "zero.qib");
    std::filesystem::create_symlink(folder.path() / "gone", folder.path() / "dangling.qib");
    ASSERT_EQ(::mkfifo((folder.path() / "fifo.qib").c_str(), 0600), 0);
    std::filesystem::create_directory(folder.path() / "dir.qib");

    struct Case {
        const char* name;
        const char* reason;  // empty: readable
    } cases[] = {
        {"mail.qib", ""},
        {"link.qib", ""},
        {"zero.qib", "not a regular file"},
        {"fifo.qib", "not a regular file"},
        {"dir.qib", "Is a directory"},
        {"dangling.qib", "No such file or directory"},
        {"missing.qib", "No such file or directory"},
    };
    for (const Case& c : cases) {
        const std::string path = folder.dir() + c.name;
        EXPECT_EQ(toolkit::UnreadableReason(path), c.reason) << c.name;
        if (*c.reason == '\0') {
            EXPECT_EQ(toolkit::ReadWholeFile(path), std::string("a\0b\r\n", 5)) << c.name;
            continue;
        }
        try {
            toolkit::ReadWholeFile(path);
            ADD_FAILURE() << c.name << " was read";
        } catch (const toolkit::FileOpenError& e) {
            EXPECT_EQ(e.fileName(), path);
            EXPECT_NE(std::string(e.what()).find(std::string("(") + c.reason + ")"), std::string::npos) << e.what();
        }
    }
    // The listing still names every entry; reading decides which are mails.
    EXPECT_EQ(toolkit::ListFolderByExtension(folder.dir(), ".qib").size(), 6u);
}
