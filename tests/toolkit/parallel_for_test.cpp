#include "parallel_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(ParallelFor, CallsEveryIndexOnceAndPassesOnTheFirstFailure) {
    std::vector<std::atomic<int>> calls(10007);
    toolkit::ParallelFor(calls.size(), 4, [&](unsigned, std::size_t i) { ++calls[i]; });
    for (const auto& c : calls) ASSERT_EQ(c.load(), 1);

    EXPECT_THROW(toolkit::ParallelFor(1000, 3,
                                      [](unsigned, std::size_t i) {
                                          if (i == 500) throw std::runtime_error("stop");
                                      }),
                 std::runtime_error);
}

// The workers that ran: 2 to begin with, up to 8 once the work waits often.
unsigned WorkersSeen(bool (*waited)(std::size_t)) {
    std::vector<std::atomic<bool>> seen(8);
    toolkit::ElasticParallelFor(4096, 2, 8, [&](unsigned worker, std::size_t i) {
        seen[worker] = true;
        std::this_thread::sleep_for(std::chrono::microseconds(20));  // time for every worker to start
        return waited(i);
    });
    unsigned n = 0;
    for (const auto& s : seen) n += s ? 1 : 0;
    return n;
}

TEST(ElasticParallelFor, GrowsOnlyWhenTheWorkKeepsWaiting) {
    EXPECT_EQ(WorkersSeen([](std::size_t) { return false; }), 2u);
    // Now and then a read of a cached file says it would wait: no reason to grow.
    EXPECT_EQ(WorkersSeen([](std::size_t i) { return i % 1000 == 7; }), 2u);
    EXPECT_GT(WorkersSeen([](std::size_t) { return true; }), 2u);
}

}  // namespace
