#include "viewer_settings.h"

#include <filesystem>
#include <system_error>

#include "errors.h"
#include "ini_file.h"

namespace {

constexpr const char* kSection = "Viewer";
constexpr const char* kLastFolder = "LastFolder";
constexpr const char* kPrinter = "Printer";
constexpr const char* kPdfOutput = "PdfOutput";
constexpr const char* kLastPdfFolder = "LastPdfFolder";

// Paths and queue names are stored as the system gives them (UTF-8): Shift_JIS
// cannot hold every name a file system or CUPS allows.
std::string Read(const std::string& iniPath, const char* key) {
    const toolkit::IniFile ini(iniPath);
    return ini.ReadString(kSection, key, "");
}

// Writes only what changed: the file reader leaves equal values unchanged.
template <typename Change>
void Update(const std::string& iniPath, Change&& change) {
    toolkit::IniFile ini(iniPath);
    change(ini);
    if (!ini.Modified()) return;
    // Outside the program's folder the file lives in the user's, made on the first save.
    const std::filesystem::path folder = std::filesystem::path(iniPath).parent_path();
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    ini.UpdateFile();
}

}  // namespace

std::string ReadLastFolder(const std::string& iniPath) { return Read(iniPath, kLastFolder); }

void WriteLastFolder(const std::string& iniPath, const std::string& folder) {
    Update(iniPath, [&](toolkit::IniFile& ini) { ini.WriteString(kSection, kLastFolder, folder); });
}

std::optional<PrinterChoice> ReadPrinterChoice(const std::string& iniPath) {
    const toolkit::IniFile ini(iniPath);
    if (ini.ReadInteger(kSection, kPdfOutput, 0) == 1) return PrinterChoice{true, {}};
    const std::string queue = ini.ReadString(kSection, kPrinter, "");
    if (queue.empty()) return std::nullopt;
    return PrinterChoice{false, queue};
}

void WritePrinterChoice(const std::string& iniPath, const PrinterChoice& choice) {
    Update(iniPath, [&](toolkit::IniFile& ini) {
        if (choice.pdf) {
            ini.WriteInteger(kSection, kPdfOutput, 1);
            ini.DeleteKey(kSection, kPrinter);
        } else {
            ini.DeleteKey(kSection, kPdfOutput);
            ini.WriteString(kSection, kPrinter, choice.queue);
        }
    });
}

std::string ReadLastPdfFolder(const std::string& iniPath) { return Read(iniPath, kLastPdfFolder); }

void WriteLastPdfFolder(const std::string& iniPath, const std::string& folder) {
    Update(iniPath, [&](toolkit::IniFile& ini) { ini.WriteString(kSection, kLastPdfFolder, folder); });
}

bool HoldsOnlyViewerSettings(const std::string& iniPath) {
    return toolkit::IniFile(iniPath).HoldsOnlySection(kSection);
}
