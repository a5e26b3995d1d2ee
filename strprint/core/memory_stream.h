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
    // Writes at the position, over what is there and beyond the end. data
    // is never a view of this stream's own bytes.
    void Write(std::string_view data) {
        const std::size_t end = position_ + data.size();
        if (end > bytes_.size()) bytes_.resize(end);
        std::copy(data.begin(), data.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(position_));
        position_ = end;
    }

private:
    std::string bytes_;
    std::size_t position_ = 0;
};
