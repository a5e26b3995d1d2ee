// The printer object: what the print settings, the page layout and the print
// job ask and print on. The application's is a QPrinter; tests hand over a
// printer of their own.
#pragma once

#include <cstdint>
#include <memory>
#include <QString>
#include <string>
#include <vector>

#include "errors.h"

class QPainter;
class QPrinter;
class QWidget;

namespace toolkit {

// No printer to ask or to print on.
class PrinterError : public Error {
public:
    using Error::Error;
};

// One paper of the selected printer's list, as the driver gives it.
struct DriverPaper {
    std::string name;        // Shift_JIS
    int32_t widthTenths = 0;  // tenths of a millimetre
    int32_t heightTenths = 0;
    uint16_t code = 0;  // the platform's paper number (QPageSize::windowsId)
};

class PrinterDevice {
public:
    virtual ~PrinterDevice() = default;

    // Names of the installed printers (Shift_JIS) and the index of the
    // selected one, -1 when none is selected.
    virtual std::vector<std::string> Printers() const = 0;
    virtual int PrinterIndex() const = 0;
    // Selects Printers()[index]; throws PrinterError for an index out of range.
    virtual void SetPrinterIndex(int index) = 0;

    // PDF files instead of a queue (PrinterIndex is then -1). Each print asks
    // for its file, handed over with SetPdfFileName before BeginDoc.
    virtual bool PrintsToPdfFile() const { return false; }
    virtual void UsePdfFile() { throw PrinterError("PDF ファイルに出力できません"); }
    virtual void SetPdfFileName(const std::string& path) { (void)path; }
    // The system's default queue, -1 when there is none.
    virtual int DefaultPrinterIndex() const { return -1; }

    // The font families a print on this printer can choose from (Shift_JIS,
    // in the list's order; '@' names are the vertical variants). Throws
    // PrinterError when there is no printer to ask.
    virtual std::vector<std::string> FontNames() const;
    // The platform's setup of this printer (the printer, its paper and
    // orientation), shown modally; true when the user confirmed it. A printer
    // without one has nothing to set up.
    virtual bool RunSetup(QWidget* parent) {
        (void)parent;
        return false;
    }

    // Queries of the selected printer and its current settings. Each throws
    // PrinterError when there is no printer to ask.
    virtual std::vector<DriverPaper> Papers() const = 0;
    virtual int32_t PaperCode() const = 0;
    virtual int32_t DpiX() const = 0;
    virtual int32_t PageWidth() const = 0;  // printable area, dots
    virtual int32_t PageHeight() const = 0;
    virtual bool Landscape() const = 0;

    // The print job. BeginDoc throws PrinterError when the job cannot start;
    // the painter draws in dots from the printable area's top left corner.
    virtual QPainter& BeginDoc(const std::string& title) = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
    // Drops the job begun with BeginDoc instead of ending it: nothing of it
    // reaches the printer or the output file.
    virtual void Abort() = 0;
};

// A QPrinter at high resolution. Without a queue (no CUPS printer) it prints
// to PDF files.
class QtPrinterDevice : public PrinterDevice {
public:
    QtPrinterDevice();
    ~QtPrinterDevice() override;

    std::vector<std::string> Printers() const override;
    int PrinterIndex() const override;
    void SetPrinterIndex(int index) override;
    std::vector<DriverPaper> Papers() const override;
    int32_t PaperCode() const override;
    int32_t DpiX() const override;
    int32_t PageWidth() const override;
    int32_t PageHeight() const override;
    bool Landscape() const override;
    QPainter& BeginDoc(const std::string& title) override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override;
    bool PrintsToPdfFile() const override;
    void UsePdfFile() override;
    void SetPdfFileName(const std::string& path) override;
    int DefaultPrinterIndex() const override;
    bool RunSetup(QWidget* parent) override;

    // Prints into a PDF file instead of a queue (A4 unless changed).
    void SetPdfOutput(const std::string& path);
    // Selects the queue of that name (Shift_JIS); false when there is none.
    bool SelectPrinter(const std::string& name);
    QPrinter& Printer() { return *printer_; }

private:
    void CheckUsable() const;
    bool Usable() const;
    void FinishPdfFile(bool ended);
    [[noreturn]] void ThrowPdfWriteError() const;
    // Gives the engine its own output back after a queue's job.
    void DropSpoolFile();

    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    // A PDF file's name was handed over for the next job.
    mutable bool pdfFileNamed_ = false;
    QString spoolFile_;  // the queue's job while it is built, else empty
};

// The application's printer, a QtPrinterDevice made on first use (needs a
// QGuiApplication). What prints is handed the printer it prints on.
PrinterDevice& AppPrinter();
// The same as the QPrinter it is.
QtPrinterDevice& AppQtPrinter();

// Selects the default queue, else the first one, else PDF files.
void SelectDefaultPrinter(PrinterDevice& printer);
// Selects the queue named name (Shift_JIS); false when there is none.
bool SelectPrinterNamed(PrinterDevice& printer, const std::string& name);
// Selects the queue named name (Shift_JIS); without one of that name, as
// SelectDefaultPrinter. False when it fell back.
bool SelectPrinterOrFallback(PrinterDevice& printer, const std::string& name);

// The screen's horizontal resolution in dots per inch; 96 without a screen.
int32_t ScreenPixelsPerInch();

}  // namespace toolkit
