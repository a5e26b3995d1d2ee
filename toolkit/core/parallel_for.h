// Runs work over the indexes 0..count-1 on a few threads. Each worker takes
// small blocks of indexes in turn, so what lands at an index never depends on
// the number of threads or on timing; only the order of the calls does.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace toolkit {

// The machine's cores, at least 1.
inline unsigned DefaultThreadCount() { return std::max(1u, std::thread::hardware_concurrency()); }

// ParallelFor (below) for work that may wait on the disk: it starts on threads workers
// (0: the machine's cores), and once a worker sees kWaitsToGrow calls of body
// return true (it waited) within kGrowWindow calls, brings them up to
// maxThreads, so that more reads are under way while the disk is busy. Work
// from memory keeps one worker per core: a read of a cached file now and then
// says it would wait (the system may start read-ahead), and 32 workers on two
// cores cost more than they bring.
inline constexpr unsigned kWaitsToGrow = 4;
inline constexpr unsigned kGrowWindow = 64;

template <typename Body>
void ElasticParallelFor(std::size_t count, unsigned threads, unsigned maxThreads, Body&& body,
                        std::size_t block = 32) {
    if (threads == 0) threads = DefaultThreadCount();
    block = std::max<std::size_t>(block, 1);
    const std::size_t blocks = (count + block - 1) / block;
    const auto capped = [blocks](unsigned n) {
        return static_cast<unsigned>(std::min<std::size_t>(n, std::max<std::size_t>(blocks, 1)));
    };
    threads = capped(threads);
    maxThreads = std::max(threads, capped(maxThreads));
    std::atomic<std::size_t> next{0};
    std::atomic<bool> grown{threads == maxThreads};
    std::exception_ptr failure;
    std::mutex lock;  // failure and the grown workers
    std::vector<std::thread> more;
    std::function<void(unsigned)> work;
    const auto grow = [&] {
        if (grown.exchange(true)) return;
        const std::lock_guard<std::mutex> hold(lock);
        for (unsigned w = threads; w < maxThreads; ++w) {
            try {
                more.emplace_back(work, w);
            } catch (const std::system_error&) {
                break;
            }
        }
    };
    work = [&](unsigned worker) {
        unsigned calls = 0;
        unsigned waits = 0;
        try {
            for (;;) {
                const std::size_t b = next.fetch_add(1, std::memory_order_relaxed);
                if (b >= blocks) return;
                const std::size_t end = std::min(count, (b + 1) * block);
                for (std::size_t i = b * block; i < end; ++i) {
                    if (body(worker, i) && ++waits >= kWaitsToGrow && !grown.load(std::memory_order_relaxed)) grow();
                    if (++calls == kGrowWindow) calls = waits = 0;
                }
            }
        } catch (...) {
            next.store(blocks, std::memory_order_relaxed);
            const std::lock_guard<std::mutex> hold(lock);
            if (!failure) failure = std::current_exception();
        }
    };
    std::vector<std::thread> pool;
    for (unsigned w = 1; w < threads; ++w) {
        try {
            pool.emplace_back(work, w);
        } catch (const std::system_error&) {
            break;  // fewer threads do the same work
        }
    }
    work(0);
    for (std::thread& t : pool) t.join();
    // Only the first workers grow the pool; they have all ended.
    for (std::thread& t : more) t.join();
    if (failure) std::rethrow_exception(failure);
}

// Calls body(worker, index) once for every index, worker in 0..threads-1; one
// worker's calls come in rising index order and never overlap. threads 0
// means the machine's cores. An exception from body stops the handing out of
// indexes and is thrown again here, after every worker has ended.
template <typename Body>
void ParallelFor(std::size_t count, unsigned threads, Body&& body, std::size_t block = 32) {
    ElasticParallelFor(
        count, threads, 0,
        [&body](unsigned worker, std::size_t i) {
            body(worker, i);
            return false;
        },
        block);
}

}  // namespace toolkit
