/*
 * Checks how TStringsPrinterInfo turns a printer's paper code into a name and a size in whole
 * millimetres. A code is looked up in the list read from the driver, then in the built-in table,
 * and one found in neither gives an empty name and a zero size. The list is kept in PaperList
 * together with LastPrinterIndex, so the tests change the fake printer between calls and watch
 * whether it is read again.
 */
#include <gtest/gtest.h>

#include "paper_info.h"
#include "print_test_support.h"
#include "sjis_unicode.h"

namespace {

// Width and height are tenths of a millimetre here, while the class answers in whole ones: 2159
// comes back as 216.
toolkit::DriverPaper Paper(std::string name, int32_t w, int32_t h, uint16_t code) {
    return {std::move(name), w, h, code};
}

}  // namespace

TEST(PaperTable, StandardCodesAndSizes) {
    const TStringsPrinterInfo info;
    struct Case {
        int code;
        const char* name;
        int32_t w, h;
    } cases[] = {
        {1, "DMPAPER_LETTER", 216, 279},      {5, "DMPAPER_LEGAL", 216, 356},
        {7, "DMPAPER_EXECUTIVE", 184, 267},   {9, "DMPAPER_A4", 210, 297},
        {11, "DMPAPER_A5", 148, 210},         {12, "DMPAPER_B4", 250, 354},
        {13, "DMPAPER_B5", 182, 257},         {22, "DMPAPER_ENV_12", 121, 279},
        {24, "DMPAPER_CSHEET", 100, 100},     {26, "DMPAPER_ESHEET", 100, 100},
        {35, "DMPAPER_ENV_B6", 176, 125},     {37, "DMPAPER_ENV_MONARCH", 98, 190},
        {39, "DMPAPER_FANFOLD_US", 378, 279}, {43, "DMPAPER_JAPANESE_POSTCARD", 100, 148},
        {48, "DMPAPER_RESERVED_48", 100, 100}, {49, "DMPAPER_RESERVED_49", 100, 100},
        {53, "DMPAPER_A4_EXTRA", 235, 322},   {66, "DMPAPER_A2", 420, 594},
        {68, "DMPAPER_A3_EXTRA_TRANSVERSE", 322, 445},
    };
    for (const auto& c : cases) {
        // Codes start at 1 and the table at 0, so A4 with code 9 is entry 8. A code of 0 would
        // wrap to a huge index in the cast.
        const TPaperTableEntry& e = info.PaperTable[static_cast<std::size_t>(c.code - 1)];
        EXPECT_EQ(e.Name, c.name) << c.code;
        EXPECT_EQ(e.Width, c.w) << c.code;
        EXPECT_EQ(e.Height, c.h) << c.code;
    }
    // Building the object reads no printer; the list is filled by the first query.
    EXPECT_EQ(info.LastPrinterIndex, -1);
    EXPECT_EQ(info.PaperList.Count(), 0);
}

TEST(TStringsPrinterInfo, NoPrinterFallsBack) {
    FakePrinter printer;
    printer.usable = false;
    TStringsPrinterInfo info;
    EXPECT_EQ(info.GetPrinterName(printer), toolkit::SjisFromUtf8("不明"));
    // The fallback code 9 then goes through the table, which is where the A4 name and size below
    // come from.
    EXPECT_EQ(info.GetPaperCode(printer), 9);
    EXPECT_EQ(info.GetPaperName(printer), "DMPAPER_A4");
    EXPECT_EQ(info.GetPaperSize(printer), (TPoint{210, 297}));
    EXPECT_EQ(info.PaperList.Count(), 0);
}

TEST(TStringsPrinterInfo, DriverListBeforeTable) {
    FakePrinter printer;
    // Exactly 64 characters leave no room for a terminator, so the name must be read by length and
    // "tail" cut off.
    const std::string name64(64, 'N');
    printer.papers = {Paper("A4 (driver)", 2100, 2970, 9),  Paper("A4 again", 1000, 1000, 9),
                      Paper("Letter", 2159, 2794, 1),       Paper("Half", 1485, 1484, 11),
                      Paper(name64 + "tail", 1000, 2000, 70), Paper("Custom", 1234, 2345, 256)};
    TStringsPrinterInfo info;
    struct Case {
        int32_t code;
        std::string name;
        TPoint size;
    } cases[] = {
        {9, "A4 (driver)", {210, 297}},  // the first of two records with the code
        {1, "Letter", {216, 279}},
        {11, "Half", {149, 148}},  // tenths round half up
        {70, name64, {100, 200}},  // a name fills its 64-byte slot
        {256, "Custom", {123, 235}},
        {24, "DMPAPER_CSHEET", {100, 100}},  // not listed: the table
        {0, "", {0, 0}},                     // neither listed nor in the table
        {300, "", {0, 0}},
    };
    for (const auto& c : cases) {
        // The printer index stays the same through the loop, so a new code alone must change the
        // answer.
        printer.paperCode = c.code;
        EXPECT_EQ(info.GetPaperName(printer), c.name) << c.code;
        EXPECT_EQ(info.GetPaperSize(printer), c.size) << c.code;
    }
    EXPECT_EQ(info.GetPrinterName(printer), "Fake");
}

TEST(TStringsPrinterInfo, PaperListIsReadOncePerPrinter) {
    FakePrinter printer;
    printer.names = {"One", "Two"};
    printer.papers = {Paper("Mine", 2000, 3000, 9)};
    TStringsPrinterInfo info;
    EXPECT_EQ(info.GetPaperName(printer), "Mine");
    // The size query uses the list that the name query has just loaded.
    info.GetPaperSize(printer);
    EXPECT_EQ(printer.paperReads, 1);

    // Both lists use code 9, so an answer taken from the stale list would show up as "Mine".
    printer.index = 1;
    printer.papers = {Paper("Theirs", 2000, 3000, 9)};
    EXPECT_EQ(info.GetPaperName(printer), "Theirs");
    EXPECT_EQ(printer.paperReads, 2);
    EXPECT_EQ(info.LastPrinterIndex, 1);
    EXPECT_EQ(info.GetPrinterName(printer), "Two");

    // A list that cannot be read leaves it empty: the table answers.
    printer.index = 0;
    // Index 0 differs from the remembered 1 and forces a new read. When that read fails the old
    // entries have to go, or "Theirs" would still answer for code 9.
    printer.usable = false;
    EXPECT_EQ(info.GetPaperName(printer), "DMPAPER_A4");
    EXPECT_EQ(info.PaperList.Count(), 0);
}
