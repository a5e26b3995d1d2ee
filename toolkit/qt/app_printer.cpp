#include "app_printer.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QTemporaryFile>
#include <cmath>

#include "cups_submit.h"
#include "font_substitution.h"
#include "qt_text.h"

namespace toolkit {

QtPrinterDevice::QtPrinterDevice() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    InstallJapaneseFontSubstitutes();
}

QtPrinterDevice::~QtPrinterDevice() {
    if (painter_ && painter_->isActive()) painter_->end();
}

std::vector<std::string> QtPrinterDevice::Printers() const {
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(QStringToSjis(name));
    return names;
}

int QtPrinterDevice::PrinterIndex() const {
    if (printer_->outputFormat() != QPrinter::NativeFormat) return -1;
    const QStringList names = QPrinterInfo::availablePrinterNames();
    return static_cast<int>(names.indexOf(printer_->printerName()));
}

void QtPrinterDevice::SetPrinterIndex(int index) {
    const QStringList names = QPrinterInfo::availablePrinterNames();
    if (index < 0 || index >= names.size()) throw PrinterError("Printer index out of range");
    printer_->setOutputFileName(QString());
    printer_->setOutputFormat(QPrinter::NativeFormat);
    printer_->setPrinterName(names[index]);
}

bool QtPrinterDevice::Usable() const {
    if (printer_->outputFormat() == QPrinter::PdfFormat) return !printer_->outputFileName().isEmpty();
    // Not the queue list: on a desktop each listing browses the network for
    // printers, and the queries run for every page sent.
    return printer_->isValid() && !printer_->printerName().isEmpty();
}

void QtPrinterDevice::CheckUsable() const {
    if (!Usable()) throw PrinterError("No printer is installed or selected");
}

std::vector<DriverPaper> QtPrinterDevice::Papers() const {
    CheckUsable();
    std::vector<DriverPaper> papers;
    if (printer_->outputFormat() != QPrinter::NativeFormat) return papers;  // a PDF file has no driver list
    const QPrinterInfo info(*printer_);
    for (const QPageSize& size : info.supportedPageSizes()) {
        const QSizeF mm = size.size(QPageSize::Millimeter);
        DriverPaper paper;
        paper.name = QStringToSjis(size.name());
        paper.widthTenths = static_cast<int32_t>(std::lround(mm.width() * 10));
        paper.heightTenths = static_cast<int32_t>(std::lround(mm.height() * 10));
        paper.code = static_cast<uint16_t>(size.windowsId());
        papers.push_back(std::move(paper));
    }
    return papers;
}

int32_t QtPrinterDevice::PaperCode() const {
    CheckUsable();
    return static_cast<int16_t>(printer_->pageLayout().pageSize().windowsId());
}

int32_t QtPrinterDevice::DpiX() const {
    CheckUsable();
    return printer_->logicalDpiX();
}

int32_t QtPrinterDevice::PageWidth() const {
    CheckUsable();
    return printer_->width();
}

int32_t QtPrinterDevice::PageHeight() const {
    CheckUsable();
    return printer_->height();
}

bool QtPrinterDevice::Landscape() const {
    CheckUsable();
    return printer_->pageLayout().orientation() == QPageLayout::Landscape;
}

QPainter& QtPrinterDevice::BeginDoc(const std::string& title) {
    CheckUsable();
    printer_->setDocName(SjisToQString(title));
    if (printer_->outputFormat() == QPrinter::NativeFormat && printer_->outputFileName().isEmpty()) {
        // Qt's CUPS engine sends the job when the painter ends, even a
        // cancelled one: it writes into a file of ours instead, which EndDoc
        // hands to the queue and Abort drops.
        QTemporaryFile spool(QDir::tempPath() + QStringLiteral("/qibv-job-XXXXXX"));
        spool.setAutoRemove(false);
        if (!spool.open()) throw PrinterError("No room for the print job in the temporary folder");
        spoolFile_ = spool.fileName();
        printer_->printEngine()->setProperty(QPrintEngine::PPK_OutputFileName, spoolFile_);
    }
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        DropSpoolFile();
        throw PrinterError("The print job could not be started");
    }
    return *painter_;
}

void QtPrinterDevice::NewPage() {
    if (!printer_->newPage()) throw PrinterError("The printer could not start a new page");
}

void QtPrinterDevice::EndDoc() {
    if (!painter_) return;
    const bool ok = painter_->end();
    painter_.reset();
    if (spoolFile_.isEmpty()) {
        if (!ok) throw PrinterError("The print job could not be finished");
        return;
    }
    const QString spool = spoolFile_;
    DropSpoolFile();
    // The scheduler takes a copy; ours goes whatever happens.
    struct Remove {
        const QString& path;
        ~Remove() { QFile::remove(path); }
    } remove{spool};
    if (!ok) throw PrinterError("The print job could not be finished");
    SubmitToCupsQueue(*printer_, spool, printer_->docName());
}

void QtPrinterDevice::Abort() {
    if (!painter_) return;
    // Qt's PDF and CUPS engines cannot abort: the job is finished into its
    // file, and the file is thrown away.
    printer_->abort();
    painter_->end();
    painter_.reset();
    if (spoolFile_.isEmpty()) {
        QFile::remove(printer_->outputFileName());  // the printer's own file output
    } else {
        QFile::remove(spoolFile_);
        DropSpoolFile();
    }
}

void QtPrinterDevice::DropSpoolFile() {
    if (spoolFile_.isEmpty()) return;
    printer_->printEngine()->setProperty(QPrintEngine::PPK_OutputFileName, QString());
    spoolFile_.clear();
}

void QtPrinterDevice::SetPdfOutput(const std::string& path) {
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(QString::fromLocal8Bit(path.c_str()));
    printer_->setPageSize(QPageSize(QPageSize::A4));
}

bool QtPrinterDevice::SelectPrinter(const std::string& name) {
    const std::vector<std::string> names = Printers();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            SetPrinterIndex(static_cast<int>(i));
            return true;
        }
    }
    return false;
}

namespace {
PrinterDevice* overridePrinter = nullptr;
}

QtPrinterDevice& AppQtPrinter() {
    // Never destroyed: a QPrinter must not outlive the application object's
    // teardown in a static destructor.
    static QtPrinterDevice* printer = new QtPrinterDevice;
    return *printer;
}

PrinterDevice& AppPrinter() { return overridePrinter ? *overridePrinter : AppQtPrinter(); }

ScopedPrinterOverride::ScopedPrinterOverride(PrinterDevice& printer) : previous_(overridePrinter) {
    overridePrinter = &printer;
}

ScopedPrinterOverride::~ScopedPrinterOverride() { overridePrinter = previous_; }

namespace {
int32_t screenDpiOverride = 0;
}

ScopedScreenDpiOverride::ScopedScreenDpiOverride(int32_t dpi) : previous_(screenDpiOverride) {
    screenDpiOverride = dpi;
}

ScopedScreenDpiOverride::~ScopedScreenDpiOverride() { screenDpiOverride = previous_; }

int32_t ScreenPixelsPerInch() {
    if (screenDpiOverride > 0) return screenDpiOverride;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 96;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return 96;
    const int dpi = static_cast<int>(std::lround(screen->logicalDotsPerInchX()));
    return dpi > 0 ? dpi : 96;
}

}  // namespace toolkit
