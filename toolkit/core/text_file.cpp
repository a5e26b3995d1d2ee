#include "text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "ascii_case.h"
#include "errors.h"

namespace toolkit {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::string ReadWholeFile(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) throw FileOpenError(path, std::strerror(errno));
    std::string data;
    char chunk[1 << 16];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        data.append(chunk, got);
        if (got < sizeof chunk) break;
    }
    if (std::ferror(file.get())) {
        // Some systems open a folder and fail only at the first read.
        if (errno == EISDIR) throw FileOpenError(path, std::strerror(errno));
        throw ReadError("Cannot read file \"" + path + "\"");
    }
    return data;
}

std::string_view TextBeforeNul(std::string_view text) {
    const std::size_t nul = text.find('\0');
    return nul == std::string_view::npos ? text : text.substr(0, nul);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::vector<std::string> ListFolderByExtension(const std::string& folder, std::string_view extension) {
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec);
    if (ec) throw FileOpenError(folder, ec.message());
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) throw FileOpenError(folder, ec.message());
        std::string name = it->path().filename().string();
        if (EndsWithIgnoringAsciiCase(name, extension)) names.push_back(std::move(name));
    }
    return names;
}

std::string WithTrailingSeparator(std::string folder) {
    if (folder.empty()) return "./";
    const char last = folder.back();
    if (last != '/' && last != static_cast<char>(std::filesystem::path::preferred_separator))
        folder.push_back(static_cast<char>(std::filesystem::path::preferred_separator));
    return folder;
}

}  // namespace toolkit
