// The mail table: one row per mail file, its four sorts and the list row text.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text_arena.h"

// A row's texts are views into storage owned by its table (see TMailTable).
// Subject, sender name and address are parts of RowText, kept as lengths:
// three views more would cost 40 bytes a row, 40 MB for a million mails.
struct THedderData {
    std::string_view FilePath;
    // "Subject;yy/mm/dd;FromName;FromAddress" (the date empty for a mail
    // without one), made once: copied rows take it as it is. The list draws
    // its columns from the parts, as a ';' may lie inside a field.
    std::string_view RowText;
    double Date = 0;
    int32_t Index = 0;  // position in the start-up folder pass; never changed by sorting

    std::string_view Subject() const { return RowText.substr(0, subjectSize_); }
    std::string_view FromName() const { return RowText.substr(std::min<std::size_t>(fromNameStart_, RowText.size()), fromNameSize_); }
    std::string_view FromAddress() const {
        const std::size_t start = std::min<std::size_t>(std::size_t{fromNameStart_} + fromNameSize_ + 1, RowText.size());
        return RowText.substr(start);
    }
    // "yy/mm/dd", or empty for a mail without a date.
    std::string_view DateText() const {
        const std::size_t start = std::min<std::size_t>(std::size_t{subjectSize_} + 1, RowText.size());
        const std::size_t end = std::min<std::size_t>(fromNameStart_, RowText.size());
        return end > start ? RowText.substr(start, end - start - 1) : std::string_view();
    }
    // The list's columns: 0 subject, 1 date, 2 sender name, 3 address.
    std::string_view Column(int column) const {
        switch (column) {
            case 0: return Subject();
            case 1: return DateText();
            case 2: return FromName();
            case 3: return FromAddress();
            default: return {};
        }
    }

private:
    friend struct RowTextParts;
    uint32_t subjectSize_ = 0;
    uint32_t fromNameStart_ = 0;
    uint32_t fromNameSize_ = 0;
};

// The rows and the one copy of their texts, packed. A copy of a table shares
// the texts written so far and keeps them alive while it lives; a table writes
// new texts only into storage that no copy shares, so what one table reads
// never changes under it.
class TMailTable {
public:
    using value_type = THedderData;
    using iterator = std::vector<THedderData>::iterator;
    using const_iterator = std::vector<THedderData>::const_iterator;

    TMailTable() = default;
    explicit TMailTable(std::size_t rows) : rows_(rows) {}
    TMailTable(const TMailTable& other) : rows_(other.rows_), frozen_(other.frozen_) {
        if (other.open_) frozen_.push_back(other.open_);
    }
    TMailTable& operator=(const TMailTable& other) {
        if (this != &other) *this = TMailTable(other);
        return *this;
    }
    TMailTable(TMailTable&&) noexcept = default;
    TMailTable& operator=(TMailTable&&) noexcept = default;

    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    void resize(std::size_t rows) { rows_.resize(rows); }
    void push_back(const THedderData& row) { rows_.push_back(row); }
    THedderData& operator[](std::size_t i) { return rows_[i]; }
    const THedderData& operator[](std::size_t i) const { return rows_[i]; }
    const THedderData& at(std::size_t i) const { return rows_.at(i); }
    iterator begin() { return rows_.begin(); }
    iterator end() { return rows_.end(); }
    const_iterator begin() const { return rows_.begin(); }
    const_iterator end() const { return rows_.end(); }
    const THedderData* data() const { return rows_.data(); }

    // A copy of text in the table's storage.
    std::string_view Keep(std::string_view text) { return Writable().Keep(text); }
    // Takes over every text of arena; views of them stay valid.
    void Adopt(toolkit::TextArena&& arena) {
        frozen_.push_back(std::make_shared<const toolkit::TextArena>(std::move(arena)));
    }

private:
    toolkit::TextArena& Writable() {
        // Storage a copy shares is left as it is; new texts go elsewhere.
        if (!open_ || open_.use_count() > 1) {
            if (open_) frozen_.push_back(std::move(open_));
            open_ = std::make_shared<toolkit::TextArena>();
        }
        return *open_;
    }

    std::vector<THedderData> rows_;
    std::vector<std::shared_ptr<const toolkit::TextArena>> frozen_;  // never written again
    std::shared_ptr<toolkit::TextArena> open_;                       // this table's own, unshared
};

// Stable sorts: equal keys keep their previous order.
void SortByDate(TMailTable& table);     // oldest first
void SortByName(TMailTable& table);     // descending, byte order
void SortBySubject(TMailTable& table);  // descending, byte order
void SortByAddress(TMailTable& table);  // ascending, byte order

// The same sorts in two steps: the order, which only reads the table (so it
// can be found on another thread while nobody changes the table), then the
// rows moved into it. order[i] is the row that goes to place i.
using SortOrder = std::vector<uint32_t>;
SortOrder DateOrder(const TMailTable& table);
SortOrder NameOrder(const TMailTable& table);
SortOrder SubjectOrder(const TMailTable& table);
SortOrder AddressOrder(const TMailTable& table);
void ApplySortOrder(TMailTable& table, const SortOrder& order);

// A mail's date in format (toolkit::FormatDateTime's); empty for a mail
// without one, rather than day 0.
std::string MailDateText(std::string_view format, double date);

// "Subject;yy/mm/dd;FromName;FromAddress" from the row's fields.
std::string MailListRowText(const THedderData& row);

// Sets the row's texts to copies kept in storage (a table or an arena): the
// path, and RowText made from the fields and row.Date, with Subject, FromName
// and FromAddress as parts of it. scratch is a buffer to reuse.
void PackRowTexts(toolkit::TextArena& storage, THedderData& row, std::string_view filePath, std::string_view subject,
                  std::string_view fromName, std::string_view fromAddress, std::string& scratch);
void PackRowTexts(TMailTable& storage, THedderData& row, std::string_view filePath, std::string_view subject,
                  std::string_view fromName, std::string_view fromAddress);
