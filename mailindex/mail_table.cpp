#include "mail_table.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "date_time.h"
#include "parallel_for.h"

// Sets where a row's parts lie in its RowText.
struct RowTextParts {
    static void Set(THedderData& row, std::size_t subjectSize, std::size_t fromNameStart, std::size_t fromNameSize) {
        constexpr std::size_t kMost = std::numeric_limits<uint32_t>::max();
        row.subjectSize_ = static_cast<uint32_t>(std::min(subjectSize, kMost));
        row.fromNameStart_ = static_cast<uint32_t>(std::min(fromNameStart, kMost));
        row.fromNameSize_ = static_cast<uint32_t>(std::min(fromNameSize, kMost));
    }
};

namespace {

// The sorts order small keys (a copy of the date, or the first eight bytes of
// the text and a view of it); the rows then move once each.

// Equal keys keep their order: the halves sort on two cores and merge.
template <typename Key, typename Less>
void StableSortKeys(std::vector<Key>& keys, Less less) {
    constexpr std::size_t kWorthASecondCore = 1 << 16;
    if (keys.size() < kWorthASecondCore || toolkit::DefaultThreadCount() < 2) {
        std::stable_sort(keys.begin(), keys.end(), less);
        return;
    }
    const auto middle = keys.begin() + static_cast<std::ptrdiff_t>(keys.size() / 2);
    toolkit::ParallelFor(
        2, 2,
        [&](unsigned, std::size_t half) {
            if (half == 0) std::stable_sort(keys.begin(), middle, less);
            else std::stable_sort(middle, keys.end(), less);
        },
        1);
    std::inplace_merge(keys.begin(), middle, keys.end(), less);
}

template <typename Key>
SortOrder RowsOf(const std::vector<Key>& keys) {
    SortOrder order;
    order.reserve(keys.size());
    for (const Key& key : keys) order.push_back(key.row);
    return order;
}

// The first 16 bytes of the text ride in the key, so that most comparisons
// (names and subjects are short, and differ early) never reach the texts,
// which lie all over memory.
struct TextKey {
    uint64_t high;  // bytes 0-7, big-endian, so that it orders like the text
    uint64_t low;   // bytes 8-15; missing bytes are 0
    const char* text;
    uint32_t size;
    uint32_t row;
};

constexpr std::size_t kKeyBytes = 16;

uint64_t BigEndianAt(std::string_view text, std::size_t from) {
    unsigned char bytes[8] = {};
    if (from < text.size()) std::memcpy(bytes, text.data() + from, std::min<std::size_t>(8, text.size() - from));
    uint64_t value = 0;
    for (unsigned char b : bytes) value = (value << 8) | b;
    return value;
}

// Byte order, unsigned; a text that is the start of another is less.
bool TextLess(const TextKey& a, const TextKey& b) {
    if (a.high != b.high) return a.high < b.high;
    if (a.low != b.low) return a.low < b.low;
    // The first bytes agree: a text that ends within them is a start of the other.
    if (a.size <= kKeyBytes || b.size <= kKeyBytes) return a.size < b.size;
    return std::string_view(a.text + kKeyBytes, a.size - kKeyBytes) <
           std::string_view(b.text + kKeyBytes, b.size - kKeyBytes);
}

// Shift_JIS texts compare byte by byte as unsigned values.
template <bool Descending>
SortOrder TextOrder(const TMailTable& table, std::string_view (THedderData::*field)() const) {
    std::vector<TextKey> keys;
    keys.reserve(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::string_view text = (table[i].*field)();
        // Row texts are far below 4 GB: a row keeps its parts' lengths in 32 bits.
        keys.push_back({BigEndianAt(text, 0), BigEndianAt(text, 8), text.data(), static_cast<uint32_t>(text.size()),
                        static_cast<uint32_t>(i)});
    }
    StableSortKeys(keys, [](const TextKey& a, const TextKey& b) { return Descending ? TextLess(b, a) : TextLess(a, b); });
    return RowsOf(keys);
}


template <typename Storage>
void PackInto(Storage& storage, THedderData& row, std::string_view filePath, std::string_view subject,
              std::string_view fromName, std::string_view fromAddress, std::string& scratch) {
    const std::string date = MailDateText("yy/mm/dd", row.Date);
    scratch.assign(subject);
    scratch += ';';
    scratch += date;
    scratch += ';';
    scratch += fromName;
    scratch += ';';
    scratch += fromAddress;
    row.RowText = storage.Keep(scratch);
    RowTextParts::Set(row, subject.size(), subject.size() + date.size() + 2, fromName.size());
    row.FilePath = storage.Keep(filePath);
}

}  // namespace

// The rows move once each, in place along the permutation's cycles: a second
// table costs a page fault per page.
void ApplySortOrder(TMailTable& table, const SortOrder& order) {
    std::vector<bool> placed(table.size());
    for (std::size_t start = 0; start < table.size(); ++start) {
        if (placed[start]) continue;
        THedderData held = std::move(table[start]);
        std::size_t i = start;
        for (;;) {
            placed[i] = true;
            const std::size_t from = order[i];
            if (from == start) break;
            table[i] = std::move(table[from]);
            i = from;
        }
        table[i] = std::move(held);
    }
}

SortOrder DateOrder(const TMailTable& table) {
    struct DateKey {
        double date;
        uint32_t row;
    };
    std::vector<DateKey> keys;
    keys.reserve(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) keys.push_back({table[i].Date, static_cast<uint32_t>(i)});
    StableSortKeys(keys, [](const DateKey& a, const DateKey& b) { return a.date < b.date; });
    return RowsOf(keys);
}

SortOrder NameOrder(const TMailTable& table) { return TextOrder<true>(table, &THedderData::FromName); }
SortOrder SubjectOrder(const TMailTable& table) { return TextOrder<true>(table, &THedderData::Subject); }
SortOrder AddressOrder(const TMailTable& table) { return TextOrder<false>(table, &THedderData::FromAddress); }

void SortByDate(TMailTable& table) { ApplySortOrder(table, DateOrder(table)); }
void SortByName(TMailTable& table) { ApplySortOrder(table, NameOrder(table)); }
void SortBySubject(TMailTable& table) { ApplySortOrder(table, SubjectOrder(table)); }
void SortByAddress(TMailTable& table) { ApplySortOrder(table, AddressOrder(table)); }

void PackRowTexts(toolkit::TextArena& storage, THedderData& row, std::string_view filePath, std::string_view subject,
                  std::string_view fromName, std::string_view fromAddress, std::string& scratch) {
    PackInto(storage, row, filePath, subject, fromName, fromAddress, scratch);
}

void PackRowTexts(TMailTable& storage, THedderData& row, std::string_view filePath, std::string_view subject,
                  std::string_view fromName, std::string_view fromAddress) {
    std::string scratch;
    PackInto(storage, row, filePath, subject, fromName, fromAddress, scratch);
}

std::string MailDateText(std::string_view format, double date) {
    return date == 0 ? std::string() : toolkit::FormatDateTime(format, date);
}

std::string MailListRowText(const THedderData& row) {
    std::string text;
    text.reserve(row.Subject().size() + row.FromName().size() + row.FromAddress().size() + 12);
    text += row.Subject();
    text += ';';
    text += MailDateText("yy/mm/dd", row.Date);
    text += ';';
    text += row.FromName();
    text += ';';
    text += row.FromAddress();
    return text;
}
