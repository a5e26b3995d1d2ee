// The folder scan and the rows of qibtool list, shared by the commands that
// print or write the mails of a folder.
#pragma once

#include <string>
#include <vector>

#include "command.h"
#include "mail_scan.h"

namespace qibtool {

// Checks that DIR is a folder; when it is not, says why on err and returns
// false. dir is DIR with a trailing separator.
bool CheckFolderArgument(const std::string& dirArg, Streams& io, std::string& dir);

// The viewer's message for a folder without mails, on err.
void ReportNoMailFiles(Streams& io);

// Scans the folder DIR as the viewer does at start-up. On failure (no such
// folder, not a folder, cannot be listed, no mail file) says why on err and
// returns false. dir is DIR with a trailing separator.
bool ScanFolderArgument(const std::string& dirArg, Streams& io, std::string& dir, MailScan& scan);

// Writes the table's rows as the list shows them or, longForm, as "FILE\tDATE
// TIME\tSUBJECT\tNAME\tADDRESS"; only the rows with a non-zero mark when marks
// is given.
void WriteListRows(const TMailTable& table, const std::string& dir, bool longForm, bool sjis, Streams& io,
                   const std::vector<char>* marks = nullptr);

// "qibtool: cannot read PATH: REASON" on err for each named entry of dir.
void ReportUnreadable(const std::vector<std::string>& names, const std::string& dir, Streams& io);

}  // namespace qibtool
