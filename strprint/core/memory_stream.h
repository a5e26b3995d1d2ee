// An in-memory byte stream with a position: what the settings are written to
// and read from before they become hexadecimal lines.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

class TMemoryStream {
public:
    const std::string& Bytes() const { return bytes_; }
    std::size_t Size() const { return bytes_.size(); }
    std::size_t Position() const { return position_; }
    void SetPosition(std::size_t position) { position_ = std::min(position, bytes_.size()); }

    // Up to count bytes from the position, which moves past them.
    std::string_view Read(std::size_t count) {
        const std::size_t n = std::min(count, bytes_.size() - position_);
        const std::string_view part(bytes_.data() + position_, n);
        position_ += n;
        return part;
    }
    // Writes at the position, over what is there and beyond the end.
    void Write(std::string_view data) {
        bytes_.replace(position_, std::min(data.size(), bytes_.size() - position_), data);
        position_ += data.size();
    }

private:
    std::string bytes_;
    std::size_t position_ = 0;
};
