#include "mail_table.h"

#include <algorithm>

#include "date_time.h"

namespace {

// Shift_JIS texts compare byte by byte as unsigned values, as std::string does.
template <typename Before>
void StableSortRows(TMailTable& table, Before before) {
    std::stable_sort(table.begin(), table.end(), before);
}

}  // namespace

void SortByDate(TMailTable& table) {
    StableSortRows(table, [](const THedderData& a, const THedderData& b) { return a.Date < b.Date; });
}

void SortByName(TMailTable& table) {
    StableSortRows(table, [](const THedderData& a, const THedderData& b) { return a.FromName > b.FromName; });
}

void SortBySubject(TMailTable& table) {
    StableSortRows(table, [](const THedderData& a, const THedderData& b) { return a.Subject > b.Subject; });
}

void SortByAddress(TMailTable& table) {
    StableSortRows(table, [](const THedderData& a, const THedderData& b) { return a.FromAddress < b.FromAddress; });
}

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
