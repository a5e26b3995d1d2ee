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
            EXPECT_EQ(e.reason(), c.reason) << e.what();
        }
    }
    // The listing still names every entry; reading decides which are mails.
    EXPECT_EQ(toolkit::ListFolderByExtension(folder.dir(), ".qib").size(), 6u);
}

// A listed regular file swapped for something else before its head is read:
// a link is looked at as any link is (a device refused), a folder or a FIFO
// reads as nothing or fails; nothing blocks or reads without end.
TEST(FileHeadReader, ListedFileSwappedBeforeTheRead) {
    TempFolder folder("text_file_swapped");
    for (const char* name : {"zero.qib", "link.qib", "fifo.qib", "dir.qib", "gone.qib", "kept.qib"})
        folder.Write(name, "Subject: listed\r\n\r\nbody\r\n");
    const toolkit::FolderListing listing = toolkit::ListFolderPacked(folder.dir(), ".qib");
    folder.Write("other.qib", "Subject: other\r\n\r\n");
    const auto swap = [&folder](const char* name) {
        std::filesystem::remove(folder.path() / name);
        return folder.path() / name;
    };
    std::filesystem::create_symlink("/dev/zero", swap("zero.qib"));
    std::filesystem::create_symlink(folder.path() / "other.qib", swap("link.qib"));
    ASSERT_EQ(::mkfifo(swap("fifo.qib").c_str(), 0600), 0);
    std::filesystem::create_directory(swap("dir.qib"));
    swap("gone.qib");

    toolkit::FileHeadReader reader;
    for (std::size_t i = 0; i < listing.entries.size(); ++i) {
        const std::string name(listing.entries[i]);
        ASSERT_TRUE(listing.Entry(i).regular) << name;
        const std::string path = folder.dir() + name;
        std::string got;
        try {
            got = std::string(reader.Read(path, listing.Entry(i)));
        } catch (const toolkit::Error& e) {
            got = std::string("error: ") + e.what();
        }
        if (name == "kept.qib") {
            EXPECT_EQ(got, "Subject: listed\r\n\r\nbody\r\n");
        } else if (name == "link.qib") {
            EXPECT_EQ(got, "Subject: other\r\n\r\n");
        } else if (name == "fifo.qib") {
            EXPECT_EQ(got, "");
        } else {
            EXPECT_EQ(got.rfind("error: ", 0), 0u) << name << ": " << got;
            if (name == "zero.qib") {
                EXPECT_NE(got.find("not a regular file"), std::string::npos) << got;
            }
        }
    }
}
