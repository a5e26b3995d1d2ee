// The selected printer's name and current paper: the driver's paper list,
// cached per printer, with a table of the standard paper codes behind it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace toolkit {
class PrinterDevice;
}

struct TPaperItem {
    std::string Name;  // the driver's name, at most 64 bytes
    int32_t Width = 0;   // millimetres
    int32_t Height = 0;
    int32_t Code = 0;    // the platform's paper number
};

struct TPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const TPoint&) const = default;
};

// Owns its records.
class TPaperItemList {
public:
    virtual ~TPaperItemList() = default;

    int Count() const { return static_cast<int>(items_.size()); }
    void Clear() { items_.clear(); }
    // Appends a record with an empty name and zero numbers.
    TPaperItem& AddPaper();
    virtual TPaperItem& GetPaper(int index);
    // Refills the list from printer's selected printer; a failing query
    // leaves what was added so far.
    void ReadPrinterPapers(toolkit::PrinterDevice& printer);

private:
    std::vector<std::unique_ptr<TPaperItem>> items_;
};

struct TPaperTableEntry {
    std::string Name;
    int32_t Width = 0;
    int32_t Height = 0;
};

class TStringsPrinterInfo {
public:
    static constexpr int kPaperTableSize = 68;

    TStringsPrinterInfo();
    virtual ~TStringsPrinterInfo() = default;

    int32_t LastPrinterIndex = -1;  // the printer the paper list was read for
    TPaperItemList PaperList;
    std::array<TPaperTableEntry, kPaperTableSize> PaperTable;  // codes 1 to 68

    // Each asks printer about its selected printer and current paper.
    // Re-reads the paper list when another printer is selected.
    virtual void Refresh(toolkit::PrinterDevice& printer);

    std::string GetPrinterName(toolkit::PrinterDevice& printer);  // "不明" when there is none
    int32_t GetPaperCode(toolkit::PrinterDevice& printer);        // 9 (A4) when the printer cannot be asked
    std::string GetPaperName(toolkit::PrinterDevice& printer);
    TPoint GetPaperSize(toolkit::PrinterDevice& printer);  // millimetres, portrait as the driver or table has it
};
