// The floor of a folder scan: list the folder once, then open, read and close
// every .qib entry in listing order on one thread; nothing else. With
// --first N only each file's first N bytes are read.
// usage: scan_floor DIR [--first N]
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

bool IsQib(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext == ".qib";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--first")) {
        std::fprintf(stderr, "usage: scan_floor DIR [--first N]\n");
        return 2;
    }
    const long first = argc == 4 ? std::atol(argv[3]) : -1;
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
        if (IsQib(entry.path().filename().string())) paths.push_back(entry.path().string());

    std::vector<char> buffer(1 << 16);
    unsigned long long total = 0;
    for (const std::string& path : paths) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        long left = first;
        for (;;) {
            const std::size_t want = left < 0 ? buffer.size() : std::min<std::size_t>(buffer.size(), static_cast<std::size_t>(left));
            if (want == 0) break;
            const ssize_t n = ::read(fd, buffer.data(), want);
            if (n <= 0) break;
            total += static_cast<unsigned long long>(n);
            if (left >= 0) left -= n;
        }
        ::close(fd);
    }
    std::printf("%zu files, %llu bytes\n", paths.size(), total);
    return 0;
}
