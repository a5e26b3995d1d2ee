// The viewer's own choices kept for the next start: a [Viewer] section in the
// settings file, beside the printer's section (whose lines stay as they are).
#pragma once

#include <optional>
#include <string>

// The printer chosen last: a print queue, or PDF files.
struct PrinterChoice {
    bool pdf = false;
    std::string queue;  // the queue's name as the system gives it (UTF-8); empty for PDF
    bool operator==(const PrinterChoice&) const = default;
};

// The folder opened last (the system's path), empty when none is stored.
std::string ReadLastFolder(const std::string& iniPath);
// Throws toolkit::WriteError when the file cannot be written; makes its folder.
void WriteLastFolder(const std::string& iniPath, const std::string& folder);

std::optional<PrinterChoice> ReadPrinterChoice(const std::string& iniPath);
void WritePrinterChoice(const std::string& iniPath, const PrinterChoice& choice);

// The folder the last PDF file went to (the system's path), empty when none.
std::string ReadLastPdfFolder(const std::string& iniPath);
void WriteLastPdfFolder(const std::string& iniPath, const std::string& folder);

// Whether the file holds the viewer's section and nothing else: no printer
// settings have been stored in it yet.
bool HoldsOnlyViewerSettings(const std::string& iniPath);
