// Packed storage for many small texts: each text is copied once into large
// blocks that never move, so a view of it stays valid as long as the arena
// lives, and a hundred thousand texts cost a few dozen allocations.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace toolkit {

class TextArena {
public:
    TextArena() = default;
    TextArena(TextArena&&) = default;
    TextArena& operator=(TextArena&&) = default;
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;

    // A copy of text that lives as long as the arena.
    std::string_view Keep(std::string_view text) {
        if (text.empty()) return {};
        char* at;
        if (text.size() > kBlockSize / 4) {
            // A large text gets a block of its own, so the room left in the
            // current block is not thrown away.
            blocks_.push_back(std::make_unique_for_overwrite<char[]>(text.size()));
            at = blocks_.back().get();
        } else {
            if (text.size() > left_) {
                blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
                free_ = blocks_.back().get();
                left_ = kBlockSize;
            }
            at = free_;
            free_ += text.size();
            left_ -= text.size();
        }
        std::memcpy(at, text.data(), text.size());
        return {at, text.size()};
    }

    // Takes over every text of other; views of them stay valid.
    void Adopt(TextArena&& other) {
        for (auto& block : other.blocks_) blocks_.push_back(std::move(block));
        other.blocks_.clear();
        other.free_ = nullptr;
        other.left_ = 0;
    }

private:
    static constexpr std::size_t kBlockSize = 64 * 1024;

    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;
    std::size_t left_ = 0;
};

}  // namespace toolkit
