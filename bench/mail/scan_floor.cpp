// The floor of a folder scan: list the folder once, then open, read and close
// every .qib entry; nothing else. The files are split over --threads N
// readers (default 1), each taking the next block of 32 in turn. --first N
// reads only each file's first N bytes; --order inode reads them in inode
// order instead of listing order; --ahead K asks the kernel to read the file
// K entries ahead of each reader (POSIX_FADV_WILLNEED) before it is needed.
// --uring 1 hands each block to the kernel as one batch of open, read and
// close requests (io_uring), one ring per reader.
// usage: scan_floor DIR [--first N] [--threads N] [--order listing|inode] [--ahead K] [--uring 1]
#ifdef QIB_HAVE_URING
#include <liburing.h>
#endif
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Entry {
    std::string path;
    ino_t inode;
};

bool IsQib(const char* name) {
    const std::size_t n = std::strlen(name);
    if (n < 4) return false;
    std::string ext(name + n - 4);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext == ".qib";
}

struct Options {
    long first = -1;
    unsigned threads = 1;
    bool inodeOrder = false;
    std::size_t ahead = 0;
    bool uring = false;
};

constexpr std::size_t kBlock = 32;

// One reader's share: blocks of entries taken in turn, each file read through
// and closed; with ahead, a ring of files opened early and advised.
unsigned long long ReadShare(const std::vector<Entry>& entries, std::atomic<std::size_t>& next, const Options& o) {
    std::vector<char> buffer(1 << 16);
    unsigned long long total = 0;
    const std::size_t blocks = (entries.size() + kBlock - 1) / kBlock;
    for (;;) {
        const std::size_t b = next.fetch_add(1, std::memory_order_relaxed);
        if (b >= blocks) return total;
        const std::size_t begin = b * kBlock;
        const std::size_t end = std::min(entries.size(), begin + kBlock);
        std::vector<int> fds(end - begin, -1);
        const auto open = [&](std::size_t i) {
            fds[i - begin] = ::open(entries[i].path.c_str(), O_RDONLY | O_CLOEXEC);
            if (o.ahead && fds[i - begin] >= 0) ::posix_fadvise(fds[i - begin], 0, 0, POSIX_FADV_WILLNEED);
        };
        for (std::size_t i = begin; i < std::min(end, begin + o.ahead); ++i) open(i);
        for (std::size_t i = begin; i < end; ++i) {
            if (o.ahead && i + o.ahead < end) open(i + o.ahead);
            if (!o.ahead) open(i);
            const int fd = fds[i - begin];
            if (fd < 0) continue;
            long left = o.first;
            for (;;) {
                const std::size_t want =
                    left < 0 ? buffer.size() : std::min<std::size_t>(buffer.size(), static_cast<std::size_t>(left));
                if (want == 0) break;
                const ssize_t n = ::read(fd, buffer.data(), want);
                if (n <= 0) break;
                total += static_cast<unsigned long long>(n);
                if (left >= 0) left -= n;
            }
            ::close(fd);
        }
    }
}

#ifdef QIB_HAVE_URING
// Each file of a block: open into a fixed slot, read up to 64 KB, close.
unsigned long long ReadShareUring(const std::vector<Entry>& entries, std::atomic<std::size_t>& next, const Options& o) {
    constexpr std::size_t kRoom = 1 << 16;
    io_uring ring;
    if (io_uring_queue_init(static_cast<unsigned>(kBlock * 4), &ring, 0) < 0) return 0;
    io_uring_register_files_sparse(&ring, kBlock);
    std::vector<char> buffer(kRoom * kBlock);
    unsigned long long total = 0;
    const std::size_t blocks = (entries.size() + kBlock - 1) / kBlock;
    const std::size_t want = o.first < 0 ? kRoom : std::min<std::size_t>(kRoom, static_cast<std::size_t>(o.first));
    for (;;) {
        const std::size_t b = next.fetch_add(1, std::memory_order_relaxed);
        if (b >= blocks) break;
        const std::size_t begin = b * kBlock;
        const std::size_t end = std::min(entries.size(), begin + kBlock);
        for (std::size_t i = begin; i < end; ++i) {
            const unsigned slot = static_cast<unsigned>(i - begin);
            io_uring_sqe* sqe = io_uring_get_sqe(&ring);
            io_uring_prep_openat_direct(sqe, AT_FDCWD, entries[i].path.c_str(), O_RDONLY, 0, slot);
            sqe->flags |= IOSQE_IO_LINK;
            sqe->user_data = 0;
            sqe = io_uring_get_sqe(&ring);
            io_uring_prep_read(sqe, static_cast<int>(slot), buffer.data() + slot * kRoom, static_cast<unsigned>(want), 0);
            sqe->flags |= IOSQE_FIXED_FILE | IOSQE_IO_HARDLINK;
            sqe->user_data = 1;
            sqe = io_uring_get_sqe(&ring);
            io_uring_prep_close_direct(sqe, slot);
            sqe->user_data = 2;
        }
        const unsigned n = static_cast<unsigned>((end - begin) * 3);
        io_uring_submit_and_wait(&ring, n);
        for (unsigned seen = 0; seen < n;) {
            io_uring_cqe* cqe = nullptr;
            if (io_uring_wait_cqe(&ring, &cqe) < 0) break;
            if (cqe->user_data == 1 && cqe->res > 0) total += static_cast<unsigned long long>(cqe->res);
            io_uring_cqe_seen(&ring, cqe);
            ++seen;
        }
    }
    io_uring_queue_exit(&ring);
    return total;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: scan_floor DIR [--first N] [--threads N] [--order listing|inode] [--ahead K] [--uring 1]\n");
        return 2;
    }
    Options o;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--first") {
            o.first = std::atol(value);
        } else if (name == "--threads") {
            o.threads = static_cast<unsigned>(std::max(1, std::atoi(value)));
        } else if (name == "--order") {
            o.inodeOrder = std::strcmp(value, "inode") == 0;
        } else if (name == "--uring") {
            o.uring = std::atoi(value) != 0;
        } else if (name == "--ahead") {
            o.ahead = static_cast<std::size_t>(std::max(0, std::atoi(value)));
        } else {
            std::fprintf(stderr, "unknown option %s\n", name.c_str());
            return 2;
        }
    }
    std::string dir = argv[1];
    if (dir.empty() || dir.back() != '/') dir += '/';
    std::vector<Entry> entries;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (IsQib(e->d_name)) entries.push_back({dir + e->d_name, e->d_ino});
        ::closedir(d);
    }
    if (o.inodeOrder)
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.inode < b.inode; });

    std::atomic<std::size_t> next{0};
    std::vector<unsigned long long> totals(o.threads, 0);
#ifdef QIB_HAVE_URING
    const auto share = o.uring ? ReadShareUring : ReadShare;
#else
    const auto share = ReadShare;
#endif
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < o.threads; ++t) pool.emplace_back([&, t] { totals[t] = share(entries, next, o); });
    totals[0] = share(entries, next, o);
    for (std::thread& t : pool) t.join();
    unsigned long long total = 0;
    for (unsigned long long t : totals) total += t;
    std::printf("%zu files, %llu bytes\n", entries.size(), total);
    return 0;
}
