/*
 * Prints through one QPrinter either to a CUPS queue or into a PDF file, and the printer's output
 * format decides which. A job runs from BeginDoc through NewPage to EndDoc or Abort, and a live
 * painter marks it as open. A queue's job is first written to a temporary file, which EndDoc
 * submits and Abort deletes. A PDF job needs a file name set before it begins, and finishing it
 * uses that name up. The free functions at the end choose a queue through the PrinterDevice
 * interface and fall back to PDF.
 */
#include "app_printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <unistd.h>

#include "cups_submit.h"
#include "font_substitution.h"
#include "font_lists.h"
#include "printer_setup.h"
#include "qt_text.h"

namespace toolkit {
namespace {

// The PDF writer gives no reason: the file, or the folder it would go to, tells it.
std::string PdfWriteProblem(const QString& path) {
    // The checks run from the path itself outwards, so the first hit is the most specific reason.
    // An empty result means that permissions do not explain the failure, and the message then
    // carries no reason.
    const QFileInfo file(path);
    if (file.isDir()) return std::strerror(EISDIR);
    const QFileInfo folder(file.absolutePath());
    if (!folder.exists()) return std::strerror(ENOENT);
    if (!folder.isDir()) return std::strerror(ENOTDIR);
    // An existing file needs write permission itself; a new one needs it on its folder.
    const QByteArray target = QFile::encodeName(file.exists() ? file.absoluteFilePath() : folder.absoluteFilePath());
    return ::access(target.constData(), W_OK) == 0 ? std::string() : std::strerror(errno);
}

}  // namespace

QtPrinterDevice::QtPrinterDevice() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    InstallJapaneseFontSubstitutes();
    // A negative index means that no listed queue is selected. The virtual calls made from here
    // already reach this class's overrides, since its own constructor is running.
    if (PrinterIndex() < 0) SelectDefaultPrinter(*this);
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
    // A PDF printer may still carry a queue's name, so the format is tested before the name is
    // looked up.
    if (printer_->outputFormat() != QPrinter::NativeFormat) return -1;
    const QStringList names = QPrinterInfo::availablePrinterNames();
    return static_cast<int>(names.indexOf(printer_->printerName()));
}

void QtPrinterDevice::SetPrinterIndex(int index) {
    const QStringList names = QPrinterInfo::availablePrinterNames();
    if (index < 0 || index >= names.size()) throw PrinterError("プリンタ " + std::to_string(index) + " がありません");
    // A file name left from PDF output would make BeginDoc skip the spool file, and the job would
    // never be submitted to the queue.
    printer_->setOutputFileName(QString());
    printer_->setOutputFormat(QPrinter::NativeFormat);
    printer_->setPrinterName(names[index]);
}

bool QtPrinterDevice::Usable() const {
    if (PrintsToPdfFile()) return true;
    // Not the queue list: on a desktop each listing browses the network for
    // printers, and the queries run for every page sent.
    return printer_->isValid() && !printer_->printerName().isEmpty();
}

void QtPrinterDevice::CheckUsable() const {
    if (!Usable()) throw PrinterError("プリンタがありません");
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
        // Rounded, not cut, because the product can fall just below a whole number: Letter's 215.9
        // mm must give 2159, not 2158.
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
    // Only to a file whose name the user gave for this print.
    if (PrintsToPdfFile() && !pdfFileNamed_) throw PrinterError("PDF ファイルの名前が決まっていません");
    printer_->setDocName(SjisToQString(title));
    if (printer_->outputFormat() == QPrinter::NativeFormat && printer_->outputFileName().isEmpty()) {
        // Qt's CUPS engine sends the job when the painter ends, even a
        // cancelled one: it writes into a file of ours instead, which EndDoc
        // hands to the queue and Abort drops.
        QTemporaryFile spool(QDir::tempPath() + QStringLiteral("/qibv-job-XXXXXX"));
        // The QTemporaryFile object ends with this block, but the engine still has to write to the
        // file by name.
        spool.setAutoRemove(false);
        if (!spool.open()) throw PrinterError("一時フォルダに印刷データを置けません");
        spoolFile_ = spool.fileName();
        // This must come before the painter begins, because the engine opens its output there.
        // DropSpoolFile takes the name back.
        printer_->printEngine()->setProperty(QPrintEngine::PPK_OutputFileName, spoolFile_);
    }
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        // Without a painter, a later EndDoc or Abort returns at once, so a failed start leaves no
        // open job.
        painter_.reset();
        DropSpoolFile();
        if (PrintsToPdfFile()) ThrowPdfWriteError();
        throw PrinterError("印刷を開始できません");
    }
    return *painter_;
}

void QtPrinterDevice::NewPage() {
    if (!printer_->newPage()) throw PrinterError("次のページを印刷できません");
}

// Ending the painter completes the file, so checking or submitting it comes afterwards. The
// painter is released before anything can throw, which leaves no job open even on failure. Without
// a job the call does nothing.
void QtPrinterDevice::EndDoc() {
    if (!painter_) return;
    const bool ok = painter_->end();
    painter_.reset();
    if (PrintsToPdfFile()) {
        FinishPdfFile(ok);
        return;
    }
    // A native job without a spool file went to a file the printer itself was set to, so there is
    // nothing to submit.
    if (spoolFile_.isEmpty()) {
        if (!ok) throw PrinterError("印刷を終えられません");
        return;
    }
    // A copy, because DropSpoolFile clears the member. The engine gets its output back first, so
    // it is restored even when submitting throws.
    const QString spool = spoolFile_;
    DropSpoolFile();
    // The scheduler takes a copy; ours goes whatever happens.
    struct Remove {
        const QString& path;
        ~Remove() { QFile::remove(path); }
    } remove{spool};
    // Thrown only once the guard above exists, so an incomplete spool file is removed too.
    if (!ok) throw PrinterError("印刷を終えられません");
    SubmitToCupsQueue(*printer_, spool, printer_->docName());
}

bool QtPrinterDevice::PrintsToPdfFile() const { return printer_->outputFormat() == QPrinter::PdfFormat; }

void QtPrinterDevice::UsePdfFile() {
    printer_->setOutputFormat(QPrinter::PdfFormat);
    const bool letter = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    printer_->setPageSize(QPageSize(letter ? QPageSize::Letter : QPageSize::A4));
    printer_->setPageOrientation(QPageLayout::Portrait);
    pdfFileNamed_ = false;
}

void QtPrinterDevice::SetPdfFileName(const std::string& path) {
    // The format is set explicitly because the path need not end in .pdf.
    if (!PrintsToPdfFile()) printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(QtFromPath(path));
    pdfFileNamed_ = true;
}

std::vector<std::string> PrinterDevice::FontNames() const {
    // Qt draws with the same families on every device; what the printer adds
    // is the question whether there is one at all.
    (void)DpiX();
    return ScreenFontNames();
}

bool QtPrinterDevice::RunSetup(QWidget* parent) { return ShowPrinterSetup(*printer_, parent); }

// A default queue missing from the list also gives -1, so callers handle it like having no
// default.
int QtPrinterDevice::DefaultPrinterIndex() const {
    const QString name = QPrinterInfo::defaultPrinterName();
    return name.isEmpty() ? -1 : static_cast<int>(QPrinterInfo::availablePrinterNames().indexOf(name));
}

void QtPrinterDevice::FinishPdfFile(bool ended) {
    // The next print asks for its file again.
    pdfFileNamed_ = false;
    // An empty file is no PDF, whatever the writer said.
    if (!ended || QFileInfo(printer_->outputFileName()).size() <= 0) ThrowPdfWriteError();
}

void QtPrinterDevice::ThrowPdfWriteError() const {
    const QString path = printer_->outputFileName();
    // The name is used up by a failed print as well. The flag is mutable so that this const method
    // can clear it.
    pdfFileNamed_ = false;
    const std::string reason = PdfWriteProblem(path);
    throw PrinterError("PDF ファイル \"" + path.toStdString() + "\" に書き込めません" +
                       (reason.empty() ? std::string() : " (" + reason + ")"));
}

void QtPrinterDevice::Abort() {
    if (!painter_) return;
    // Qt's PDF and CUPS engines cannot abort: the job is finished into its
    // file, and the file is thrown away.
    printer_->abort();
    // The painter has to end before the file is removed, since ending it still writes.
    painter_->end();
    painter_.reset();
    if (spoolFile_.isEmpty()) {
        QFile::remove(printer_->outputFileName());  // the printer's own file output
        pdfFileNamed_ = false;
    } else {
        QFile::remove(spoolFile_);
        DropSpoolFile();
    }
}

// Forgets the name but leaves the file on disk; EndDoc and Abort delete it themselves. If the
// engine kept the name, the next BeginDoc would take it for the printer's own file output and make
// no spool file.
void QtPrinterDevice::DropSpoolFile() {
    if (spoolFile_.isEmpty()) return;
    printer_->printEngine()->setProperty(QPrintEngine::PPK_OutputFileName, QString());
    spoolFile_.clear();
}

// Unlike UsePdfFile, this fixes A4 whatever the locale and names the file at once, so BeginDoc can
// follow directly. The name still serves one job only.
void QtPrinterDevice::SetPdfOutput(const std::string& path) {
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(QtFromPath(path));
    printer_->setPageSize(QPageSize(QPageSize::A4));
    pdfFileNamed_ = true;
}

bool QtPrinterDevice::SelectPrinter(const std::string& name) { return SelectPrinterNamed(*this, name); }

QtPrinterDevice& AppQtPrinter() {
    // Never destroyed: a QPrinter must not outlive the application object's
    // teardown in a static destructor.
    static QtPrinterDevice* printer = new QtPrinterDevice;
    return *printer;
}

PrinterDevice& AppPrinter() { return AppQtPrinter(); }

void SelectDefaultPrinter(PrinterDevice& printer) {
    const int count = static_cast<int>(printer.Printers().size());
    const int index = printer.DefaultPrinterIndex();
    // With three queues and default 2, queue 2 is selected; with default -1, queue 0. With no
    // queues, a device that does not override UsePdfFile throws PrinterError.
    if (index >= 0 && index < count)
        printer.SetPrinterIndex(index);
    else if (count > 0)
        printer.SetPrinterIndex(0);
    else
        printer.UsePdfFile();
}

bool SelectPrinterNamed(PrinterDevice& printer, const std::string& name) {
    const std::vector<std::string> names = printer.Printers();
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) return false;
    printer.SetPrinterIndex(static_cast<int>(found - names.begin()));
    return true;
}

bool SelectPrinterOrFallback(PrinterDevice& printer, const std::string& name) {
    if (SelectPrinterNamed(printer, name)) return true;
    SelectDefaultPrinter(printer);
    return false;
}

int32_t ScreenPixelsPerInch() {
    // A program without a GUI application object has no screens to ask, so this is tested before
    // primaryScreen.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 96;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return 96;
    const int dpi = static_cast<int>(std::lround(screen->logicalDotsPerInchX()));
    return dpi > 0 ? dpi : 96;
}

}  // namespace toolkit
