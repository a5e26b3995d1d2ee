#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "date_time.h"
#include "mail_table.h"

namespace {

TMailTable Rows(std::initializer_list<std::tuple<std::string, std::string, std::string, double>> rows) {
    TMailTable table;
    int index = 0;
    for (const auto& [subject, name, address, date] : rows) {
        THedderData row;
        row.Index = index++;
        row.Date = date;
        PackRowTexts(table, row, "", subject, name, address);
        table.push_back(row);
    }
    return table;
}

std::vector<int> Indexes(const TMailTable& table) {
    std::vector<int> out;
    for (const auto& row : table) out.push_back(row.Index);
    return out;
}

// The reference: the stable insertion sort that moves row i before every row
// that must follow it.
template <typename MustFollow>
void InsertionSort(TMailTable& t, MustFollow mustFollow) {
    for (std::size_t i = 1; i < t.size(); ++i) {
        std::size_t j = i;
        while (j > 0 && mustFollow(t[j - 1], t[i])) --j;
        const auto at = [&t](std::size_t k) { return t.begin() + static_cast<std::ptrdiff_t>(k); };
        std::rotate(at(j), at(i), at(i + 1));  // row i taken out and put in before row j
    }
}

// Rows whose dates and texts repeat in a mixed rhythm: many ties in every column.
TMailTable TiedTable(int rows, const std::vector<std::string>& keys) {
    TMailTable table;
    const int n = static_cast<int>(keys.size());
    for (int i = 0; i < rows; ++i) {
        THedderData row;
        row.Index = i;
        row.Date = (i * 13) % 5;
        PackRowTexts(table, row, "", keys[(i * 7) % n], keys[(i * 5) % n], keys[(i * 11) % n]);
        table.push_back(row);
    }
    return table;
}

}  // namespace

TEST(MailTableSort, OrdersAndStability) {
    // Dates 2003/01/02, 01/01, 01/01: the equal ones keep their order.
    TMailTable t = Rows({{"", "", "", 37623}, {"", "", "", 37622}, {"", "", "", 37622.0}});
    SortByDate(t);
    EXPECT_EQ(Indexes(t), (std::vector<int>{1, 2, 0}));

    t = Rows({{"B", "B", "b", 0}, {"A", "A", "a", 0}, {"C", "C", "c", 0}});
    SortByName(t);
    EXPECT_EQ(Indexes(t), (std::vector<int>{2, 0, 1}));
    SortBySubject(t);
    EXPECT_EQ(Indexes(t), (std::vector<int>{2, 0, 1}));
    SortByAddress(t);
    EXPECT_EQ(Indexes(t), (std::vector<int>{1, 0, 2}));

    // A prefix is less: descending puts ABC first. Bytes compare unsigned.
    t = Rows({{"", "AB", "", 0}, {"", "ABC", "", 0}, {"", "\x82\xA0", "", 0}, {"", "z", "", 0}});
    SortByName(t);
    EXPECT_EQ(Indexes(t), (std::vector<int>{2, 3, 1, 0}));
}

// Around the 16 bytes the sort keeps beside each row: shorter, equal, longer, a NUL inside.
const std::vector<std::string> kLongKeys = {"abcdefghijklmno", "abcdefghijklmnop", "abcdefghijklmnopq",
                                            "abcdefghijklmnop\x82\xA0", "abcdefghijklmnoq", std::string("abc\0", 4),
                                            "abc", "abcdefghijklmnopqrs"};

TEST(MailTableSort, MatchesTheInsertionSortOnManyTies) {
    std::vector<std::string> keys = {"b", "a", "\x82\xA0", "", "ab", "a"};
    keys.insert(keys.end(), kLongKeys.begin(), kLongKeys.end());
    TMailTable table = TiedTable(300, keys);
    struct Sort {
        void (*fast)(TMailTable&);
        bool (*mustFollow)(const THedderData&, const THedderData&);
    } sorts[] = {
        {SortByDate, [](const THedderData& j, const THedderData& i) { return j.Date > i.Date; }},
        {SortByName, [](const THedderData& j, const THedderData& i) { return j.FromName() < i.FromName(); }},
        {SortBySubject, [](const THedderData& j, const THedderData& i) { return j.Subject() < i.Subject(); }},
        {SortByAddress, [](const THedderData& j, const THedderData& i) { return j.FromAddress() > i.FromAddress(); }},
    };
    // Chain the sorts so each starts from the previous order.
    TMailTable expected = table;
    for (const Sort& s : sorts) {
        InsertionSort(expected, s.mustFollow);
        s.fast(table);
        ASSERT_EQ(Indexes(table), Indexes(expected));
    }
}

TEST(MailListRowText, FieldsJoinedBySemicolons) {
    TMailTable table;
    THedderData row;
    row.Date = 39462.43;  // 2008/01/15
    PackRowTexts(table, row, "f.qib", "a;b", "N", "n@x");
    EXPECT_EQ(row.RowText, "a;b;08/01/15;N;n@x");
    EXPECT_EQ(MailListRowText(row), "a;b;08/01/15;N;n@x");
    EXPECT_EQ(MailListRowText(THedderData{}), ";;;");  // no date shows none
    THedderData undated;
    PackRowTexts(table, undated, "g.qib", "S", "N", "n@x");
    EXPECT_EQ(undated.RowText, "S;;N;n@x");
}

TEST(MailListRowText, PackedRowsHoldTheSameTextAndFields) {
    // Semicolons inside fields and dates of every width keep each field whole.
    const struct {
        const char* subject;
        const char* name;
        const char* address;
        double date;
    } cases[] = {{"a;b", "N;", ";n@x", 39462.43}, {"", "", "", 0}, {"x", "y", "z", -700000}, {"s", "", "a", 1e7}};
    TMailTable table;
    for (const auto& c : cases) {
        THedderData row;
        row.Date = c.date;
        PackRowTexts(table, row, "dir/f.qib", c.subject, c.name, c.address);
        EXPECT_EQ(row.RowText, MailListRowText(row));
        EXPECT_EQ(row.Subject(), c.subject);
        EXPECT_EQ(row.FromName(), c.name);
        EXPECT_EQ(row.FromAddress(), c.address);
        // The list's columns, by position.
        const std::string date = c.date == 0 ? std::string() : toolkit::FormatDateTime("yy/mm/dd", c.date);
        EXPECT_EQ(row.DateText(), date);
        EXPECT_EQ(row.Column(0), c.subject);
        EXPECT_EQ(row.Column(1), date);
        EXPECT_EQ(row.Column(2), c.name);
        EXPECT_EQ(row.Column(3), c.address);
        EXPECT_EQ(row.Column(4), "");
        EXPECT_EQ(row.Column(-1), "");
        EXPECT_EQ(row.FilePath, "dir/f.qib");
        table.push_back(row);
    }
    // A copy shares the texts: they outlive the original.
    TMailTable copy = table;
    table = TMailTable();
    EXPECT_EQ(copy[0].RowText, "a;b;08/01/15;N;;;n@x");
}

// Tables large enough to be ordered in two halves and merged: ties across the
// halves keep their previous order too.
TEST(MailTableSort, LargeTablesKeepTheOrderOfTiesAcrossTheHalves) {
    std::vector<std::string> keys = {"b", "a", "\x82\xA0", "", "ab", "a", "abcdefghij", "abcdefghi"};
    keys.insert(keys.end(), kLongKeys.begin(), kLongKeys.end());
    TMailTable table = TiedTable(70000, keys);
    struct Sort {
        SortOrder (*order)(const TMailTable&);
        bool (*less)(const THedderData&, const THedderData&);
    } sorts[] = {
        {NameOrder, [](const THedderData& a, const THedderData& b) { return a.FromName() > b.FromName(); }},
        {DateOrder, [](const THedderData& a, const THedderData& b) { return a.Date < b.Date; }},
        {SubjectOrder, [](const THedderData& a, const THedderData& b) { return a.Subject() > b.Subject(); }},
        {AddressOrder, [](const THedderData& a, const THedderData& b) { return a.FromAddress() < b.FromAddress(); }},
    };
    TMailTable expected = table;
    for (const Sort& s : sorts) {
        std::stable_sort(expected.begin(), expected.end(), s.less);
        ApplySortOrder(table, s.order(table));
        ASSERT_EQ(Indexes(table), Indexes(expected));
    }
}
