// The mail table: one row per mail file, its four sorts and the list row text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct THedderData {
    std::string FilePath;
    int32_t Index = 0;  // position in the start-up folder pass; never changed by sorting
    std::string Subject;
    std::string FromName;
    std::string FromAddress;
    double Date = 0;
};

using TMailTable = std::vector<THedderData>;

// Stable sorts: equal keys keep their previous order.
void SortByDate(TMailTable& table);     // oldest first
void SortByName(TMailTable& table);     // descending, byte order
void SortBySubject(TMailTable& table);  // descending, byte order
void SortByAddress(TMailTable& table);  // ascending, byte order

// "Subject;yy/mm/dd;FromName;FromAddress"
std::string MailListRowText(const THedderData& row);
