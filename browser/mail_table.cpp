#include "mail_table.h"

#include <algorithm>
#include <cstring>

#include "date_time.h"

namespace {

// The sorts order small keys (a copy of the date, or the first eight bytes of
// the text with the whole text packed in one buffer) and then move each row
// once, in place along the permutation's cycles: comparing rows in place would
// chase every row's heap text, and a second table costs a page fault per page.

template <typename Key>
void ApplyOrder(TMailTable& table, const std::vector<Key>& keys) {
    std::vector<bool> placed(table.size());
    for (std::size_t start = 0; start < table.size(); ++start) {
        if (placed[start]) continue;
        THedderData held = std::move(table[start]);
        std::size_t i = start;
        for (;;) {
            placed[i] = true;
            const std::size_t from = keys[i].row;
            if (from == start) break;
            table[i] = std::move(table[from]);
            i = from;
        }
        table[i] = std::move(held);
    }
}

struct TextKey {
    uint64_t prefix;  // first bytes, big-endian, so it orders like the text
    uint32_t offset;
    uint32_t length;
    uint32_t row;
};

uint64_t PrefixOf(const std::string& text) {
    unsigned char bytes[8] = {};
    std::memcpy(bytes, text.data(), std::min<std::size_t>(8, text.size()));
    uint64_t prefix = 0;
    for (unsigned char b : bytes) prefix = (prefix << 8) | b;
    return prefix;
}

// Shift_JIS texts compare byte by byte as unsigned values; a text that is the
// start of another is less.
template <bool Descending>
void SortByText(TMailTable& table, std::string THedderData::*field) {
    std::string packed;
    std::size_t total = 0;
    for (const THedderData& row : table) total += (row.*field).size();
    packed.reserve(total);
    std::vector<TextKey> keys;
    keys.reserve(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::string& text = table[i].*field;
        keys.push_back({PrefixOf(text), static_cast<uint32_t>(packed.size()), static_cast<uint32_t>(text.size()),
                        static_cast<uint32_t>(i)});
        packed += text;
    }
    const auto view = [&packed](const TextKey& k) { return std::string_view(packed).substr(k.offset, k.length); };
    std::stable_sort(keys.begin(), keys.end(), [&](const TextKey& a, const TextKey& b) {
        if (a.prefix != b.prefix) return Descending ? a.prefix > b.prefix : a.prefix < b.prefix;
        return Descending ? view(a) > view(b) : view(a) < view(b);
    });
    ApplyOrder(table, keys);
}

}  // namespace

void SortByDate(TMailTable& table) {
    struct DateKey {
        double date;
        uint32_t row;
    };
    std::vector<DateKey> keys;
    keys.reserve(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) keys.push_back({table[i].Date, static_cast<uint32_t>(i)});
    std::stable_sort(keys.begin(), keys.end(), [](const DateKey& a, const DateKey& b) { return a.date < b.date; });
    ApplyOrder(table, keys);
}

void SortByName(TMailTable& table) { SortByText<true>(table, &THedderData::FromName); }
void SortBySubject(TMailTable& table) { SortByText<true>(table, &THedderData::Subject); }
void SortByAddress(TMailTable& table) { SortByText<false>(table, &THedderData::FromAddress); }

std::string MailListRowText(const THedderData& row) {
    std::string text;
    text.reserve(row.Subject.size() + row.FromName.size() + row.FromAddress.size() + 12);
    text += row.Subject;
    text += ';';
    text += toolkit::FormatDateTime("yy/mm/dd", row.Date);
    text += ';';
    text += row.FromName;
    text += ';';
    text += row.FromAddress;
    return text;
}
