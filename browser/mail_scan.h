// The start-up scan of the mail folder: every *.qib entry read header-only into
// the mail table, with the column width estimates.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "mail_table.h"

// Slots: 0 subject, 1 sender name, 2 address, 3 date column, 4 largest subject
// estimate (+4 after the scan), 5 initial list width (slot 4, at least 200).
using ColumnWidthArray = std::array<int32_t, 6>;

struct MailScan {
    TMailTable table;
    ColumnWidthArray columnWidths{};
    // Entries that matched but could not be read; their rows stay empty.
    std::vector<std::string> failedEntries;
    bool noMailFiles = false;
};

// Width of the date column for an item font of pixel height h.
int32_t DateColumnWidth(int itemFontHeight);

// programDir ends with a separator. Throws toolkit::FileOpenError only when the
// folder itself cannot be listed. The files are read on threads workers (0:
// one per core); the result is the same for any number.
MailScan ScanMailFolder(const std::string& programDir, int itemFontHeight, unsigned threads = 0);
