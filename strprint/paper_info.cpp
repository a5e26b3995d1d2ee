/*
 * Answers which printer is selected and which paper it is set to, by name and by size in
 * millimetres. The two paper lookups first call Refresh, which reads the driver's list again when
 * the printer's index differs from LastPrinterIndex. They then search that list for the current
 * paper code, and failing that the table of codes 1 to 68 which the constructor fills. A
 * std::exception from the printer is caught here and turned into a fallback value, so it does not
 * reach the caller.
 */
#include "paper_info.h"

#include <algorithm>
#include <cmath>

#include "app_printer.h"
#include "sjis_unicode.h"

TPaperItem& TPaperItemList::AddPaper() {
    items_.push_back(std::make_unique<TPaperItem>());
    return *items_.back();
}

TPaperItem& TPaperItemList::GetPaper(int index) { return *items_.at(static_cast<std::size_t>(index)); }

void TPaperItemList::ReadPrinterPapers(toolkit::PrinterDevice& printer) {
    // The previous printer's papers go first, so a failing query leaves the list empty.
    Clear();
    std::vector<toolkit::DriverPaper> papers;
    try {
        papers = printer.Papers();
    } catch (const std::exception&) {
        return;
    }
    // Tenths of a millimetre to whole millimetres, halves going up.
    auto toMm = [](int32_t tenths) { return static_cast<int32_t>(std::floor((tenths + 5) / 10.0)); };
    for (const toolkit::DriverPaper& paper : papers) {
        TPaperItem& item = AddPaper();
        const std::size_t nul = paper.name.find('\0');
        // The name ends at its first NUL. Without one, find gives npos, the largest size_t, so min
        // picks 64, and substr stops by itself at the end of a shorter name.
        item.Name = paper.name.substr(0, std::min<std::size_t>(nul, 64));
        // 2159 tenths become floor(216.4) = 216, and the half in 2155 goes up to 216 as well.
        item.Width = toMm(paper.widthTenths);
        item.Height = toMm(paper.heightTenths);
        item.Code = paper.code;
    }
}

namespace {

// A paper constant's nominal size as its definition states it: millimetres,
// or thousandths of an inch.
struct PaperDefinition {
    // GetPaperName returns this text when the driver's list has no paper with the code.
    const char* name;
    int32_t width;
    int32_t height;
    bool inches;
};

// Names for the two values of the inches field, so that a table row states its unit.
constexpr bool kIn = true;
constexpr bool kMm = false;

// Codes 1 to 68, in order. Sheets C, D, E and the reserved codes state no size.
constexpr PaperDefinition kPaperDefinitions[TStringsPrinterInfo::kPaperTableSize] = {
    {"DMPAPER_LETTER", 8500, 11000, kIn},
    {"DMPAPER_LETTERSMALL", 8500, 11000, kIn},
    {"DMPAPER_TABLOID", 11000, 17000, kIn},
    {"DMPAPER_LEDGER", 17000, 11000, kIn},
    {"DMPAPER_LEGAL", 8500, 14000, kIn},
    {"DMPAPER_STATEMENT", 5500, 8500, kIn},
    {"DMPAPER_EXECUTIVE", 7250, 10500, kIn},
    {"DMPAPER_A3", 297, 420, kMm},
    {"DMPAPER_A4", 210, 297, kMm},
    {"DMPAPER_A4SMALL", 210, 297, kMm},
    {"DMPAPER_A5", 148, 210, kMm},
    {"DMPAPER_B4", 250, 354, kMm},
    {"DMPAPER_B5", 182, 257, kMm},
    {"DMPAPER_FOLIO", 8500, 13000, kIn},
    {"DMPAPER_QUARTO", 215, 275, kMm},
    {"DMPAPER_10X14", 10000, 14000, kIn},
    {"DMPAPER_11X17", 11000, 17000, kIn},
    {"DMPAPER_NOTE", 8500, 11000, kIn},
    {"DMPAPER_ENV_9", 3875, 8875, kIn},
    {"DMPAPER_ENV_10", 4125, 9500, kIn},
    {"DMPAPER_ENV_11", 4500, 10375, kIn},
    {"DMPAPER_ENV_12", 4750, 11000, kIn},
    {"DMPAPER_ENV_14", 5000, 11500, kIn},
    {"DMPAPER_CSHEET", 100, 100, kMm},
    {"DMPAPER_DSHEET", 100, 100, kMm},
    {"DMPAPER_ESHEET", 100, 100, kMm},
    {"DMPAPER_ENV_DL", 110, 220, kMm},
    {"DMPAPER_ENV_C5", 162, 229, kMm},
    {"DMPAPER_ENV_C3", 324, 458, kMm},
    {"DMPAPER_ENV_C4", 229, 324, kMm},
    {"DMPAPER_ENV_C6", 114, 162, kMm},
    {"DMPAPER_ENV_C65", 114, 229, kMm},
    {"DMPAPER_ENV_B4", 250, 353, kMm},
    {"DMPAPER_ENV_B5", 176, 250, kMm},
    {"DMPAPER_ENV_B6", 176, 125, kMm},
    {"DMPAPER_ENV_ITALY", 110, 230, kMm},
    {"DMPAPER_ENV_MONARCH", 3875, 7500, kIn},
    {"DMPAPER_ENV_PERSONAL", 3625, 6500, kIn},
    {"DMPAPER_FANFOLD_US", 14875, 11000, kIn},
    {"DMPAPER_FANFOLD_STD_GERMAN", 8500, 12000, kIn},
    {"DMPAPER_FANFOLD_LGL_GERMAN", 8500, 13000, kIn},
    {"DMPAPER_ISO_B4", 250, 353, kMm},
    {"DMPAPER_JAPANESE_POSTCARD", 100, 148, kMm},
    {"DMPAPER_9X11", 9000, 11000, kIn},
    {"DMPAPER_10X11", 10000, 11000, kIn},
    {"DMPAPER_15X11", 15000, 11000, kIn},
    {"DMPAPER_ENV_INVITE", 220, 220, kMm},
    {"DMPAPER_RESERVED_48", 100, 100, kMm},
    {"DMPAPER_RESERVED_49", 100, 100, kMm},
    {"DMPAPER_LETTER_EXTRA", 9500, 12000, kIn},
    {"DMPAPER_LEGAL_EXTRA", 9500, 15000, kIn},
    {"DMPAPER_TABLOID_EXTRA", 11690, 18000, kIn},
    {"DMPAPER_A4_EXTRA", 9270, 12690, kIn},
    {"DMPAPER_LETTER_TRANSVERSE", 8500, 11000, kIn},
    {"DMPAPER_A4_TRANSVERSE", 210, 297, kMm},
    {"DMPAPER_LETTER_EXTRA_TRANSVERSE", 9500, 12000, kIn},
    {"DMPAPER_A_PLUS", 227, 356, kMm},
    {"DMPAPER_B_PLUS", 305, 487, kMm},
    {"DMPAPER_LETTER_PLUS", 8500, 12690, kIn},
    {"DMPAPER_A4_PLUS", 210, 330, kMm},
    {"DMPAPER_A5_TRANSVERSE", 148, 210, kMm},
    {"DMPAPER_B5_TRANSVERSE", 182, 257, kMm},
    {"DMPAPER_A3_EXTRA", 322, 445, kMm},
    {"DMPAPER_A5_EXTRA", 174, 235, kMm},
    {"DMPAPER_B5_EXTRA", 201, 276, kMm},
    {"DMPAPER_A2", 420, 594, kMm},
    {"DMPAPER_A3_TRANSVERSE", 297, 420, kMm},
    {"DMPAPER_A3_EXTRA_TRANSVERSE", 322, 445, kMm},
};

// Thousandths of an inch to whole millimetres, a half going to the even
// neighbour; exact, since 1/1000 inch is 254/10000 mm.
int32_t InchThousandthsToMm(int32_t thousandths) {
    // Widened before multiplying so the product cannot overflow. 8500 gives 2159000, that is 215
    // mm and a rest of 9000, which rounds to 216.
    const int64_t tenThousandthsMm = static_cast<int64_t>(thousandths) * 254;
    int64_t mm = tenThousandthsMm / 10000;
    const int64_t rest = tenThousandthsMm % 10000;
    // 7500 gives 190 with a rest of 5000 and stays at the even 190; 2500 gives 63 with the same
    // rest and goes up to 64. The tests on the remainder rely on sizes not being negative, which
    // holds for the table.
    if (rest > 5000 || (rest == 5000 && mm % 2 == 1)) ++mm;
    return static_cast<int32_t>(mm);
}

}  // namespace

// Converts the definitions once, so PaperTable holds millimetres whatever unit a row is stated in.
// Row i belongs to code i + 1, which is why the lookups subtract 1.
TStringsPrinterInfo::TStringsPrinterInfo() {
    for (int i = 0; i < kPaperTableSize; ++i) {
        const PaperDefinition& d = kPaperDefinitions[i];
        PaperTable[static_cast<std::size_t>(i)] = {d.name, d.inches ? InchThousandthsToMm(d.width) : d.width,
                                                   d.inches ? InchThousandthsToMm(d.height) : d.height};
    }
}

void TStringsPrinterInfo::Refresh(toolkit::PrinterDevice& printer) {
    try {
        const int index = printer.PrinterIndex();
        if (index != LastPrinterIndex) {
            // Recorded before the read, so a printer whose paper query fails is not asked again
            // until the index changes. The initial -1 makes the first valid index count as a
            // change.
            LastPrinterIndex = index;
            PaperList.ReadPrinterPapers(printer);
        }
    } catch (const std::exception&) {
        PaperList.Clear();
    }
}

std::string TStringsPrinterInfo::GetPrinterName(toolkit::PrinterDevice& printer) {
    try {
        // Tested first: with PDF output the list of printers is not consulted.
        if (printer.PrintsToPdfFile()) return toolkit::SjisFromUtf8("PDF ファイル");
        const int index = printer.PrinterIndex();
        const std::vector<std::string> names = printer.Printers();
        // An index outside the list falls through to the same fallback name as a failing query.
        if (index >= 0 && index < static_cast<int>(names.size())) return names[static_cast<std::size_t>(index)];
    } catch (const std::exception&) {
    }
    return toolkit::SjisFromUtf8("不明");
}

int32_t TStringsPrinterInfo::GetPaperCode(toolkit::PrinterDevice& printer) {
    try {
        return printer.PaperCode();
    } catch (const std::exception&) {
        return 9;
    }
}

// The driver's name wins over the table's, and the first match counts if the driver lists a code
// twice. A code found in neither gives an empty name.
std::string TStringsPrinterInfo::GetPaperName(toolkit::PrinterDevice& printer) {
    Refresh(printer);
    const int32_t code = GetPaperCode(printer);
    for (int i = 0; i < PaperList.Count(); ++i)
        if (PaperList.GetPaper(i).Code == code) return PaperList.GetPaper(i).Name;
    if (code >= 1 && code <= kPaperTableSize) return PaperTable[static_cast<std::size_t>(code - 1)].Name;
    return {};
}

// Searches in the same order as GetPaperName, so name and size come from the same source. {0, 0}
// means the size is unknown, and callers must be ready for it.
TPoint TStringsPrinterInfo::GetPaperSize(toolkit::PrinterDevice& printer) {
    Refresh(printer);
    const int32_t code = GetPaperCode(printer);
    for (int i = 0; i < PaperList.Count(); ++i) {
        const TPaperItem& item = PaperList.GetPaper(i);
        if (item.Code == code) return {item.Width, item.Height};
    }
    if (code >= 1 && code <= kPaperTableSize) {
        const TPaperTableEntry& entry = PaperTable[static_cast<std::size_t>(code - 1)];
        // Code 1 gives 216 x 279, converted from 8500 x 11000 thousandths of an inch. Codes 24 to
        // 26, 48 and 49 give the 100 x 100 of their table rows.
        return {entry.Width, entry.Height};
    }
    return {0, 0};
}
