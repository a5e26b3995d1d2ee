// Prints through a real CUPS queue: the CUPS-PDF queue "PDF" that
// scripts/with-cups.sh sets up for `make test`. Skipped without it.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPrinterInfo>
#include <filesystem>
#include <unistd.h>

#include <QRegularExpression>
#include <sstream>

#include "app_printer.h"
#include "command.h"
#include "qibtool.h"
#include "store_ini.h"
#include "temp_folder.h"
#include "cups_queue.h"
#include "main_print_job.h"
#include "sjis_unicode.h"
#include "strings_printer.h"

namespace fs = std::filesystem;
using namespace cups_queue;

namespace {

// Share of dark pixels in a band of the page, as a fraction of its pixels.
double Ink(const QImage& page, double topMm, double bottomMm, double leftMm, double rightMm) {
    // A page image holds about two pixels per millimetre here: A4 at 50 dpi is 414 pixels wide, so
    // 414 / 210 gives 1.97, and a band of 0 to 18 mm covers pixels 0 to 34.
    const double perMm = page.width() / 210.0;
    int dark = 0, all = 0;
    for (int y = static_cast<int>(topMm * perMm); y < static_cast<int>(bottomMm * perMm); ++y)
        for (int x = static_cast<int>(leftMm * perMm); x < static_cast<int>(rightMm * perMm); ++x, ++all)
            if (qGray(page.pixel(x, y)) < 128) ++dark;
    // A band that holds no pixels counts as blank instead of dividing by zero.
    return all ? static_cast<double>(dark) / all : 0;
}

}  // namespace

TEST(CupsPrint, MultiPageJobArrivesAsPdf) {
    // Without the queue the test is skipped, since SelectPrinter below would otherwise fail it on
    // a machine that has no CUPS set up.
    if (QPrinterInfo::printerInfo("PDF").isNull()) GTEST_SKIP() << "no CUPS queue named PDF";
    const std::string out = OutputFolder();
    if (out.empty() || !fs::is_directory(out)) GTEST_SKIP() << "no CUPS-PDF output folder";

    toolkit::QtPrinterDevice& device = toolkit::AppQtPrinter();
    ASSERT_TRUE(device.SelectPrinter("PDF"));
    TStringsPrinter printer("StringsPrinter1");
    ApplyMainPrinterDesign(printer);
    ApplyDefaultPageSettings(printer);
    printer.SetFileName("/mail");
    printer.ShowProgressDialog = false;
    toolkit::StringList lines;
    for (int i = 1; i <= 150; ++i)
        lines.Add("Line " + std::to_string(i) + toolkit::SjisFromUtf8(" 日本語の行です。") + std::string(i % 7 * 20, 'x'));

    // The lock comes before the listing of files, and the listing before the print. In any other
    // order another job's PDF could be taken for this one, or this one could already be in the
    // list and never count as new.
    QueueLock lock;
    const std::set<fs::path> before = PdfFiles(out);
    ASSERT_TRUE(printer.Print(lines, device));

    int pages = -1;
    const fs::path arrived = WaitForNewPdf(out, before, pages);
    ASSERT_FALSE(arrived.empty()) << "no PDF arrived in " << out;
    // The page count is not written down as a number: a second printer with the same settings lays
    // out the same lines with the metrics of the same device, and the PDF must have as many pages.
    TStringsPrinter layout;
    layout.Assign(printer);
    layout.ShowProgressDialog = false;
    TMetaFileList expected;
    ASSERT_TRUE(layout.CreatePages(lines, layout.MetricsOf(device), expected, "x"));
    EXPECT_GT(expected.Count(), 1);
    EXPECT_EQ(pages, expected.Count());

    // The fonts of CUPS-PDF's files cannot be extracted: look at the first page.
    const fs::path png = fs::temp_directory_path() / ("qib_cups_page_" + std::to_string(::getpid()));
    int rc = 0;
    // With -singlefile pdftoppm adds just ".png" to the given name, without a page number, which
    // is why the image is looked up under that name below.
    RunTool("pdftoppm", {"-png", "-r", "50", "-f", "1", "-l", "1", "-singlefile", QString::fromStdString(arrived.string()),
                     QString::fromStdString(png.string())},
        &rc);
    ASSERT_EQ(rc, 0);
    // QImage reads the whole file here, so the file can go before the image is checked, and no
    // failing check leaves it behind.
    QImage page(QString::fromStdString(png.string() + ".png"));
    fs::remove(png.string() + ".png");
    ASSERT_FALSE(page.isNull());
    // The height is scaled to a width of 210 mm, so rounding to whole pixels matters little: 585 *
    // 210 / 414 gives 296.7.
    EXPECT_NEAR(page.height() * 210.0 / page.width(), 297.0, 2.0);      // A4
    EXPECT_GT(Ink(page, 20, 25, 120, 200), 0.005);                      // the header, right-aligned
    EXPECT_GT(Ink(page, 30, 270, 20, 60), 0.02);                         // rows from the left margin
    // Exactly zero: one dark pixel in the margin is enough to fail. Pixels of grey 128 and lighter
    // do not count as dark.
    EXPECT_EQ(Ink(page, 0, 297, 0, 18), 0.0);                            // nothing in the left margin
    EXPECT_EQ(Ink(page, 0, 18, 0, 210), 0.0);                            // nor above the top margin
    EXPECT_GT(Ink(page, 275, 282, 95, 115), 0.005);                      // the footer, centred
    fs::remove(arrived);
}

TEST(CupsPrint, AbortedJobNeverReachesTheQueue) {
    if (QPrinterInfo::printerInfo("PDF").isNull()) GTEST_SKIP() << "no CUPS queue named PDF";
    const std::string out = OutputFolder();
    if (out.empty() || !fs::is_directory(out)) GTEST_SKIP() << "no CUPS-PDF output folder";
    toolkit::QtPrinterDevice& device = toolkit::AppQtPrinter();
    ASSERT_TRUE(device.SelectPrinter("PDF"));
    QueueLock lock;
    const std::set<fs::path> pdfs = PdfFiles(out);
    // Counts the lines lpstat prints, one for each job. "-W all" includes completed jobs; without
    // it a job that finished quickly would drop out of the count.
    auto jobs = [] { return RunTool("lpstat", {"-W", "all", "-o", "PDF"}).count(u'\n'); };
    const qsizetype before = jobs();
    QPainter& painter = device.BeginDoc("aborted");
    painter.drawText(100, 100, QStringLiteral("never printed"));
    // Begins a second page, so the abort comes after a whole page has been drawn.
    device.NewPage();
    device.Abort();
    // Compared with the count taken under the lock, so jobs from other holders of the lock do not
    // disturb it.
    EXPECT_EQ(jobs(), before);
    // The next job goes through as usual.
    device.BeginDoc("sent").drawText(100, 100, QStringLiteral("printed"));
    device.EndDoc();
    EXPECT_EQ(jobs(), before + 1);
    int pages = -1;
    const fs::path arrived = WaitForNewPdf(out, pdfs, pages);  // the lock is held until it is out
    ASSERT_FALSE(arrived.empty());
    EXPECT_EQ(pages, 1);
    fs::remove(arrived);
}

TEST(QtPrinterDevice, AbortedPdfLeavesNoFile) {
    TempFolder folder("abort_pdf");
    const fs::path pdf = folder.path() / "job.pdf";
    toolkit::QtPrinterDevice device;
    // With a PDF file as output the device needs no queue, so this test has no skip.
    device.SetPdfOutput(pdf.string());
    device.BeginDoc("x").drawText(100, 100, QStringLiteral("never printed"));
    device.NewPage();
    device.Abort();
    EXPECT_FALSE(fs::exists(pdf));
    // Every PDF job is given its file anew.
    device.SetPdfOutput(pdf.string());
    device.BeginDoc("x").drawText(100, 100, QStringLiteral("printed"));
    device.EndDoc();
    EXPECT_EQ(PageCount(pdf), 1);
}

TEST(CupsPrint, QibtoolPrintsWithTheStoredSettings) {
    if (QPrinterInfo::printerInfo("PDF").isNull()) GTEST_SKIP() << "no CUPS queue named PDF";
    const std::string out = OutputFolder();
    if (out.empty() || !fs::is_directory(out)) GTEST_SKIP() << "no CUPS-PDF output folder";

    TempFolder folder("cups_settings");
    TStringsPrinter stored("StringsPrinter1");
    ApplyMainPrinterDesign(stored);
    // Two columns and line numbers are settings that show in the printed text, so the checks at
    // the end can tell that the values in the ini file were used.
    stored.SetColumnCount(2);
    stored.SetLineNumber(true);
    SaveComponentToIni(stored, folder.dir() + "print.ini", "StringsPrinter1", "Property");
    std::string text;
    for (int i = 1; i <= 100; ++i) text += "row" + std::to_string(i) + "\r\n";
    folder.Write("rows.txt", text);

    // The comma expression registers the command and yields true. As a static initialiser it runs
    // once per process, so repeating the test does not register the command twice.
    static const bool registered = (qibtool::RegisterCommand(qibtool::PrintCommand), true);
    (void)registered;
    std::istringstream in;
    std::ostringstream stdoutText, stderrText;
    QueueLock lock;
    const std::set<fs::path> before = PdfFiles(out);
    // The command runs inside the test process, with string streams in place of the standard ones,
    // so its error text can be shown when the code is not 0.
    const int code = qibtool::Run({"print", folder.dir() + "rows.txt", "--printer", "PDF", "--settings",
                                   folder.dir() + "print.ini"},
                                  in, stdoutText, stderrText);
    ASSERT_EQ(code, 0) << stderrText.str();
    int pages = -1;
    const fs::path arrived = WaitForNewPdf(out, before, pages);
    ASSERT_FALSE(arrived.empty()) << "no PDF arrived in " << out;
    EXPECT_EQ(pages, 1);  // 100 short rows fit one page in two columns
    // The pattern below wants spaces straight after "row1" and then another numbered row, so the
    // line of row10 cannot match it; two rows on one line mean two columns.
    const QString printed = NewestSpooledText(true);
    // Both columns on one text line, each row numbered.
    EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral("1:row1 +\\d+:row\\d+"))))
        << printed.left(400).toStdString();
    // The last row carries number 100, so the numbering ran on from the first column into the
    // second.
    EXPECT_TRUE(printed.contains(QStringLiteral("100:row100")));
    fs::remove(arrived);
}
