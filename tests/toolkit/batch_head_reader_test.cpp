#include "batch_head_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "temp_folder.h"

// A batch gives a file's head only when the whole head is in it; anything
// else (a link, a folder, a missing file, a head longer than the room) is
// left to the caller, who reads it alone and learns why. A FIFO swapped in
// for a listed file never blocks, and reads as empty, as it would alone.
TEST(BatchHeadReader, GivesWholeHeadsAndLeavesTheRest) {
    toolkit::BatchHeadReader reader;
    if (!reader.Ready()) GTEST_SKIP() << "no io_uring here";
    TempFolder folder("batch_heads");
    const std::string longBody = "Subject: a\r\n\r\n" + std::string(20000, 'b');
    const std::string longHead = "Subject: " + std::string(10000, 'h') + "\r\n\r\nbody";
    folder.Write("small.qib", "Subject: s\r\n\r\nbody");
    folder.Write("long_body.qib", longBody);
    folder.Write("long_head.qib", longHead);
    std::filesystem::create_symlink(folder.path() / "small.qib", folder.path() / "link.qib");
    ASSERT_EQ(::mkfifo((folder.path() / "fifo.qib").c_str(), 0600), 0);
    std::filesystem::create_directory(folder.path() / "dir.qib");

    const struct {
        const char* name;
        std::string head;  // empty: left to the caller; "?": either, with nothing read
    } cases[] = {
        {"small.qib", "Subject: s\r\n\r\nbody"},
        {"long_body.qib", longBody.substr(0, toolkit::BatchHeadReader::kHeadRoom)},
        {"long_head.qib", ""},
        {"link.qib", ""},
        {"fifo.qib", "?"},
        {"dir.qib", ""},
        {"missing.qib", ""},
        {nullptr, ""},
    };
    std::vector<const char*> names;
    for (const auto& c : cases) names.push_back(c.name);
    const int folderFd = ::open(folder.dir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folderFd, 0);
    for (int round = 0; round < 2; ++round) {  // the ring serves batch after batch
        reader.Read(folderFd, names);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const auto& c = cases[i];
            const char* name = c.name ? c.name : "null";
            if (c.head == "?") {
                EXPECT_EQ(reader.Head(i), "") << name;
                continue;
            }
            EXPECT_EQ(reader.Got(i), !c.head.empty()) << name;
            if (reader.Got(i)) {
                EXPECT_EQ(std::string(reader.Head(i)), c.head) << name;
            }
        }
    }
    // Whole files are told from first bytes.
    EXPECT_TRUE(reader.Whole(0));
    EXPECT_FALSE(reader.Whole(1));
    EXPECT_FALSE(reader.Whole(2));

    // A room as large as the file reads it whole.
    toolkit::BatchHeadReader large(32768);
    ASSERT_TRUE(large.Ready());
    large.Read(folderFd, {"long_body.qib"});
    EXPECT_TRUE(large.Got(0));
    EXPECT_TRUE(large.Whole(0));
    EXPECT_EQ(large.Head(0), longBody);
    ::close(folderFd);
}

// A batch from memory that takes long only because other threads had the
// processor (the window building itself while its scan reads) did not wait
// for the disk: else the scan would give up batches for nothing.
TEST(BatchHeadReader, APreemptedBatchDidNotWait) {
    toolkit::BatchHeadReader reader;
    if (!reader.Ready()) GTEST_SKIP() << "no io_uring here";
    TempFolder folder("batch_preempted");
    std::vector<std::string> names;
    for (int i = 0; i < 32; ++i) {
        names.push_back("m" + std::to_string(i) + ".qib");
        folder.Write(names.back(), "Subject: s\r\n\r\nbody");
    }
    std::vector<const char*> batch;
    for (const std::string& name : names) batch.push_back(name.c_str());
    const int folderFd = ::open(folder.dir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folderFd, 0);
    reader.Read(folderFd, batch);  // now all in memory

    // This thread and two spinning ones share one processor.
    cpu_set_t before;
    if (::pthread_getaffinity_np(::pthread_self(), sizeof before, &before) != 0) {
        ::close(folderFd);
        GTEST_SKIP() << "no affinity here";
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &before)) {
            CPU_SET(cpu, &one);
            break;
        }
    if (::pthread_setaffinity_np(::pthread_self(), sizeof one, &one) != 0) {
        ::close(folderFd);
        GTEST_SKIP() << "threads cannot be pinned here";
    }
    std::atomic<bool> stop{false};
    std::vector<std::thread> spinners;
    for (int i = 0; i < 2; ++i)
        spinners.emplace_back([&stop] {
            while (!stop.load(std::memory_order_relaxed)) {
            }
        });
    int slow = 0;
    int waited = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (slow < 10 && std::chrono::steady_clock::now() < deadline) {
        const auto start = std::chrono::steady_clock::now();
        reader.Read(folderFd, batch);
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(2)) ++slow;
        for (std::size_t i = 0; i < batch.size(); ++i) waited += reader.Waited(i) ? 1 : 0;
    }
    stop = true;
    for (std::thread& t : spinners) t.join();
    ::pthread_setaffinity_np(::pthread_self(), sizeof before, &before);
    ::close(folderFd);
    if (slow == 0) GTEST_SKIP() << "no batch was preempted";
    EXPECT_EQ(waited, 0) << slow << " batches took long";
}
