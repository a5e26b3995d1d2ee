#include "batch_head_reader.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "text_lines.h"

#ifdef QIB_HAVE_URING
#include <liburing.h>
#endif

namespace toolkit {

#ifdef QIB_HAVE_URING

struct BatchHeadReader::Ring {
    io_uring ring{};
    bool ready = false;

    Ring() {
        if (io_uring_queue_init(4 * kMostFiles, &ring, 0) < 0) return;
        // Files opened into the ring's own table never enter the process's
        // descriptor table; a kernel without that table is not used.
        if (io_uring_register_files_sparse(&ring, kMostFiles) < 0) {
            io_uring_queue_exit(&ring);
            return;
        }
        ready = true;
    }
    ~Ring() {
        if (ready) io_uring_queue_exit(&ring);
    }
};

namespace {

enum Step : unsigned { kOpen = 0, kRead = 1, kClose = 2 };

// 32 small files from memory take about 0.2 ms here; from the disk, 3 ms.
constexpr auto kFromDisk = std::chrono::milliseconds(1);

// Times this thread went to sleep of its own accord (to wait), as opposed to
// being preempted by the program's other threads.
long SleepsOfThisThread() {
    rusage usage{};
    return ::getrusage(RUSAGE_THREAD, &usage) == 0 ? usage.ru_nvcsw : 0;
}

struct Outcome {
    int open = 0;
    int read = 0;
};

// Opens, reads and closes each file of which in one submission; false when
// the ring could not take them (nothing then is known of any).
bool Submit(io_uring& ring, int folderFd, const std::vector<const char*>& names, const std::vector<std::size_t>& which,
            char* buffer, std::size_t room, bool nowait, std::vector<Outcome>& outcomes) {
    for (const std::size_t i : which) {
        const unsigned slot = static_cast<unsigned>(i);
        io_uring_sqe* open = io_uring_get_sqe(&ring);
        io_uring_sqe* read = io_uring_get_sqe(&ring);
        io_uring_sqe* close = io_uring_get_sqe(&ring);
        if (open == nullptr || read == nullptr || close == nullptr) return false;
        // As a scan opens a listed file: no links followed, no wait for a FIFO swapped in.
        io_uring_prep_openat_direct(open, folderFd, names[i], O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW, 0, slot);
        open->flags |= IOSQE_IO_LINK;
        open->user_data = i * 4 + kOpen;
        io_uring_prep_read(read, static_cast<int>(slot), buffer + i * room, static_cast<unsigned>(room), 0);
        read->flags |= IOSQE_FIXED_FILE | IOSQE_IO_HARDLINK;  // closed whatever the read gave
        if (nowait) read->rw_flags = RWF_NOWAIT;
        read->user_data = i * 4 + kRead;
        io_uring_prep_close_direct(close, slot);
        close->user_data = i * 4 + kClose;
    }
    const unsigned expected = static_cast<unsigned>(which.size() * 3);
    int submitted = io_uring_submit_and_wait(&ring, expected);
    while (submitted == -EINTR) submitted = io_uring_submit_and_wait(&ring, expected);
    if (submitted < 0) return false;
    for (unsigned seen = 0; seen < expected; ++seen) {
        io_uring_cqe* cqe = nullptr;
        int waited = io_uring_wait_cqe(&ring, &cqe);
        while (waited == -EINTR) waited = io_uring_wait_cqe(&ring, &cqe);
        if (waited < 0) return false;
        const std::size_t i = static_cast<std::size_t>(cqe->user_data / 4);
        const auto step = static_cast<unsigned>(cqe->user_data % 4);
        if (i < outcomes.size()) {
            if (step == kOpen) outcomes[i].open = cqe->res;
            if (step == kRead) outcomes[i].read = cqe->res;
        }
        io_uring_cqe_seen(&ring, cqe);
    }
    return true;
}

}  // namespace

BatchHeadReader::BatchHeadReader(std::size_t room) : room_(std::max<std::size_t>(room, 1)) {}

// Set up at the first use: a scan makes more readers than it may need.
bool BatchHeadReader::Ready() {
    if (!ring_) {
        ring_ = std::make_unique<Ring>();
        if (ring_->ready) buffer_ = std::make_unique_for_overwrite<char[]>(room_ * kMostFiles);
    }
    return ring_->ready;
}

void BatchHeadReader::Read(int folderFd, const std::vector<const char*>& names) {
    const std::size_t n = std::min(names.size(), kMostFiles);
    bytes_.assign(n, -1);
    got_.assign(n, 0);
    whole_.assign(n, 0);
    waited_.assign(n, 0);
    if (!Ready() || n == 0) return;
    std::vector<std::size_t> which;
    for (std::size_t i = 0; i < n; ++i)
        if (names[i] != nullptr) which.push_back(i);
    static const std::size_t page = static_cast<std::size_t>(std::max(1L, ::sysconf(_SC_PAGESIZE)));
    // First from memory only; what is not there is asked for again, all at
    // once, and the kernel's workers read it meanwhile.
    for (const bool nowait : {true, false}) {
        std::vector<Outcome> outcomes(n);
        const auto start = std::chrono::steady_clock::now();
        const long sleeps = SleepsOfThisThread();
        const bool submitted = Submit(ring_->ring, folderFd, names, which, buffer_.get(), room_, nowait, outcomes);
        // An open that needs the disk hands the whole chain to the kernel's
        // workers, where a read no longer says it would wait: a batch that
        // slept for them far longer than memory allows came from the disk.
        // One that only lost the processor to the window's own start-up did not.
        if (nowait && std::chrono::steady_clock::now() - start > kFromDisk && SleepsOfThisThread() != sleeps)
            for (const std::size_t i : which) waited_[i] = 1;
        if (!submitted) {
            ring_->ready = false;  // a ring left in an unknown state is not used again
            bytes_.assign(n, -1);
            got_.assign(n, 0);
            return;
        }
        std::vector<std::size_t> again;
        for (const std::size_t i : which) {
            const Outcome& o = outcomes[i];
            if (o.open < 0) continue;  // read alone, to learn why
            if (o.read == -EAGAIN || o.read == -EOPNOTSUPP) {
                if (o.read == -EAGAIN) waited_[i] = 1;
                again.push_back(i);
                continue;
            }
            if (o.read < 0) continue;
            const auto size = static_cast<std::size_t>(o.read);
            bytes_[i] = o.read;
            // A blocking read of a regular file stops short only at its end;
            // one that would not wait also where the cached pages end, which
            // is always at a page boundary.
            whole_[i] = size < room_ && (!nowait || size % page != 0);
            got_[i] = whole_[i] || HeadEndScan().Settled(Head(i));
        }
        if (again.empty()) return;
        which = std::move(again);
    }
}

#else

struct BatchHeadReader::Ring {};

BatchHeadReader::BatchHeadReader(std::size_t room) : room_(room) {}

bool BatchHeadReader::Ready() { return false; }

void BatchHeadReader::Read(int, const std::vector<const char*>& names) {
    bytes_.assign(std::min(names.size(), kMostFiles), -1);
    got_.assign(bytes_.size(), 0);
    whole_.assign(bytes_.size(), 0);
    waited_.assign(bytes_.size(), 0);
}

#endif

BatchHeadReader::~BatchHeadReader() = default;

bool BatchHeadReader::Got(std::size_t i) const { return i < got_.size() && got_[i] != 0; }

std::string_view BatchHeadReader::Head(std::size_t i) const {
    if (i >= bytes_.size() || bytes_[i] < 0) return {};
    return {buffer_.get() + i * room_, static_cast<std::size_t>(bytes_[i])};
}

bool BatchHeadReader::Whole(std::size_t i) const { return i < whole_.size() && whole_[i] != 0; }

bool BatchHeadReader::Waited(std::size_t i) const { return i < waited_.size() && waited_[i] != 0; }

}  // namespace toolkit
