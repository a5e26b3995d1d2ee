/*
 * Builds the text lines of a print job and sets up the printer that prints them. AddMailPrintLines
 * writes a heading from the table row, then the body it loads through the reader.
 * AddFilePrintLines sends a mail down the same path by making a one-row table for it, and copies
 * other files line by line. The two settings functions only set values on the printer: one the
 * whole design, the other just header, footer and margins.
 */
#include "main_print_job.h"

#include <string>

#include "ascii_case.h"
#include "sjis_unicode.h"

namespace {

// "%-24s": the value left-aligned in 24 bytes, never cut.
std::string Field24(std::string_view value) {
    // Counts bytes, so a double-byte character takes two of the 24. "ab" gets 22 spaces, while a
    // value of 30 bytes stays whole and pushes the rest of the line right.
    std::string field(value);
    if (field.size() < 24) field.append(24 - field.size(), ' ');
    return field;
}

}  // namespace

void AddMailPrintLines(const TMailTable& table, int32_t r, TGetQib& reader, toolkit::StringList& job) {
    // at() throws for a row outside the table, a negative r included, since the cast makes it
    // huge.
    const THedderData& row = table.at(static_cast<std::size_t>(r));
    job.Add(std::string(80, '*'));
    std::string ruler;
    // Eight times ten characters, as wide as the 80 stars above.
    for (int i = 0; i < 8; ++i) ruler += "!234567890";
    job.Add(ruler);
    job.Add(toolkit::SjisFromUtf8("題目: ") + Field24(row.Subject()) + toolkit::SjisFromUtf8(" 書人: ") +
            Field24(row.FromName()));
    job.Add(toolkit::SjisFromUtf8("日付: ") + Field24(MailDateText("yyyy/mm/dd hh:nn:ss", row.Date)) +
            toolkit::SjisFromUtf8(" 番地: ") + Field24(row.FromAddress()));
    job.Add(std::string(40, '*'));
    // Loaded after the heading is added: if this throws, job already holds those five lines.
    reader.LoadFromFile(std::string(row.FilePath));
    if (reader.Count() == 0) {
        job.Add(toolkit::SjisFromUtf8("本文がありません"));
    } else {
        for (int i = 0; i < reader.Count(); ++i) job.Add(reader.Get(i));
    }
    job.Add(std::string());
    job.Add(std::string());
}

void AddFilePrintLines(const std::string& path, toolkit::StringList& job) {
    // The case of the extension does not matter: ".QIB" is a mail too.
    if (!toolkit::EndsWithIgnoringAsciiCase(path, ".qib")) {
        toolkit::StringList text;
        text.LoadFromFile(path);
        for (const std::string& line : text.Lines()) job.Add(line);
        return;
    }
    TGetQib header;
    // Set before loading: this pass only needs the fields for the heading.
    header.HeaderOnly = true;
    header.LoadFromFile(path);
    TMailTable table(1);
    table[0].Date = header.Date;
    // The row's texts are packed into this table, so it has to live until the lines are made.
    PackRowTexts(table, table[0], path, header.Subject, header.FromName, header.FromAddress);
    // A second reader without HeaderOnly, because the body is needed now; the mail is loaded
    // twice.
    TGetQib reader;
    AddMailPrintLines(table, 0, reader, job);
}

void ApplyMainPrinterDesign(TStringsPrinter& printer) {
    printer.SetColumnCount(1);
    printer.SetColumnSpace(4);
    printer.SetFirstLineNumber(1);
    printer.SetFirstPageNumber(1);
    toolkit::Font font;
    font.Name = toolkit::SjisFromUtf8("ＭＳ ゴシック");
    font.Height = -13;
    font.Pitch = toolkit::FontPitch::fpFixed;
    font.Style = 0;
    font.Charset = toolkit::SHIFTJIS_CHARSET;
    printer.SetFont(&font);
    printer.SetFooter("( %p )");
    printer.SetFooterAlign(haCenter);
    printer.SetHeader("%f    %y/%m/%d");
    printer.SetHeaderAlign(haLeft);
    printer.SetLastLine(0);  // a fresh printer holds 0 already, which the setter keeps
    printer.SetLastPage(999999);
    printer.SetLineNumber(false);
    printer.SetLineRangeOption(roWhole);
    printer.SetMarginBottom(15);
    printer.SetMarginLeft(20);
    printer.SetMarginLine(0);
    printer.SetMarginRight(10);
    printer.SetMarginTop(20);
    printer.SetPageOption(poBoth);
    printer.SetRangeOption(roWhole);
    printer.SetStartLine(1);
    printer.SetStartPage(1);
    printer.SetWordBreak(true);
    printer.Left = 40;  // its place on the designed window, stored with its settings
    printer.Top = 432;
}

// Has the design's values except for the header, which goes to the right instead of the left.
// Font, ranges and the other settings are left as they are.
void ApplyDefaultPageSettings(TStringsPrinter& printer) {
    printer.SetFooterAlign(haCenter);
    printer.SetFooter("( %p )");
    printer.SetHeaderAlign(haRight);
    printer.SetHeader("%f    %y/%m/%d");
    printer.SetMarginLeft(20);
    printer.SetMarginRight(10);
    printer.SetMarginTop(20);
    printer.SetMarginBottom(15);
}
