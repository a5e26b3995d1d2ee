// A file of a fuzz target's own on tmpfs (saves sync to disk), in a folder
// removed when the run ends.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz_check.h"

// Owns one folder for its lifetime, named after the target and the process id so that fuzz
// processes running side by side keep apart. Copying is deleted because the first copy destroyed
// would remove the folder under the other.
class FuzzScratchFolder {
public:
    explicit FuzzScratchFolder(const std::string& target)
        : dir_(std::filesystem::path(std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp") /
               ("qib_" + target + "_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
    }
    ~FuzzScratchFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    FuzzScratchFolder(const FuzzScratchFolder&) = delete;
    FuzzScratchFolder& operator=(const FuzzScratchFolder&) = delete;
    std::string File(const std::string& name) const { return (dir_ / name).string(); }

private:
    std::filesystem::path dir_;
};

inline void WriteFuzzFile(const std::string& path, std::string_view bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(f != nullptr);
    FUZZ_CHECK(std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
    // Buffered bytes may reach the file only here, so a write error can first show now.
    FUZZ_CHECK(std::fclose(f) == 0);
}
