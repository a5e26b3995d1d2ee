// Times the two stages of a print job on a text file (Shift_JIS): laying out
// the page pictures, and replaying them into a PDF; and counts the text
// measurements that line wrapping makes per row.
// usage: print_phases TEXT.sjis OUT.pdf
#include <QApplication>
#include <chrono>
#include <cstdio>

#include "app_printer.h"
#include "font_substitution.h"
#include "main_print_job.h"
#include "strings_printer.h"
#include "wrap_line.h"

namespace {

// Passes each width request on to the wrapped canvas and tallies it. It keeps only a reference, so
// the inner canvas must outlive it.
class CountingCanvas : public toolkit::Canvas {
public:
    explicit CountingCanvas(toolkit::Canvas& inner) : inner_(inner) {}
    int32_t TextWidth(std::string_view s) override {
        ++calls;
        bytes += s.size();
        return inner_.TextWidth(s);
    }
    long calls = 0;
    // Bytes, not characters: a double-byte Shift_JIS character counts as 2.
    long bytes = 0;

private:
    toolkit::Canvas& inner_;
};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: print_phases TEXT.sjis OUT.pdf\n");
        return 2;
    }
    // The last argument, 0, keeps a platform already set in the environment. The call must come
    // before QApplication, which reads the variable when it is constructed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    toolkit::InstallJapaneseFontSubstitutes();
    toolkit::StringList lines;
    lines.LoadFromFile(argv[1]);
    toolkit::AppQtPrinter().SetPdfOutput(argv[2]);

    TStringsPrinter printer("StringsPrinter1");
    ApplyMainPrinterDesign(printer);
    ApplyDefaultPageSettings(printer);
    printer.ShowProgressDialog = false;

    // Wrapping alone, with the page font and the text cell of the job.
    toolkit::PrinterDevice& device = toolkit::AppPrinter();
    const DeviceMetrics metrics = printer.MetricsOf(device);
    const TPageGeometry g = ComputePageGeometry(printer, metrics, lines.Count());
    // A null painter is enough, as this canvas only measures.
    toolkit::PainterCanvas canvas(nullptr, toolkit::ToQFont(g.pageFont, -g.pageFont.Height));
    toolkit::ExpandTabsCanvas drawn(canvas);  // rows are measured as drawn, as page creation does
    // Counting sits outermost, so it tallies what WrapLine asks for, not what the tab expansion
    // beneath it may ask of the inner canvas.
    CountingCanvas counting(drawn);
    toolkit::StringList rows;
    long wrapped = 0, wrappedRows = 0, wrappedCalls = 0;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < lines.Count(); ++i) {
        rows.Clear();
        const long before = counting.calls;
        WrapLine(counting, lines.Get(i), g.textCell, printer.WordBreak(), rows);
        if (rows.Count() > 1) {
            ++wrapped;
            wrappedRows += rows.Count();
            // Only the calls made for this line are added: with 100 before, 112 after and 3 rows,
            // that is 12 calls, or 4.00 per row. Lines that fit in one row count in the totals but
            // not here.
            wrappedCalls += counting.calls - before;
        }
    }
    const double wrapSeconds = Seconds(start);
    std::printf("lines %d, wrapped %ld (%.1f%%), rows of wrapped lines %ld\n", lines.Count(), wrapped,
                100.0 * wrapped / lines.Count(), wrappedRows);
    std::printf("WrapLine: %.2f s, %ld measurements (%.2f per line), %.2f per row of a wrapped line, %.0f bytes per measurement\n",
                wrapSeconds, counting.calls, static_cast<double>(counting.calls) / lines.Count(),
                static_cast<double>(wrappedCalls) / wrappedRows, static_cast<double>(counting.bytes) / counting.calls);

    TMetaFileList pages;
    start = std::chrono::steady_clock::now();
    printer.CreatePages(lines, metrics, pages, "x");
    std::printf("CreatePages: %.2f s, %d pages\n", Seconds(start), pages.Count());

    start = std::chrono::steady_clock::now();
    QPainter& painter = device.BeginDoc("");
    for (int i = 0; i < pages.Count(); ++i) {
        // The first page comes with BeginDoc, so a new one is started only between pages: 3 pages
        // take 2 calls.
        if (i) device.NewPage();
        pages.GetMetafile(i).StretchDraw(painter, {0, 0, device.PageWidth(), device.PageHeight()});
    }
    // EndDoc is inside the timed stretch, so whatever it still has to write counts as replay.
    device.EndDoc();
    std::printf("replay to PDF: %.2f s\n", Seconds(start));
    return 0;
}
