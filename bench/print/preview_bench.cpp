// Times the print preview of a job: from Preview to the first page on screen,
// and one page change onto the densest page at 100% and at Adjust Width
// (drawing, window repaint and the image's own repaint). With --shots it saves
// pictures of the window at 100%, Adjust Width and Adjust Height instead.
// The job is laid out with the main window's printer settings on a PDF printer.
// usage: preview_bench FILE [--shots DIR | --no-progress]   (FILE: Shift_JIS text or a .qib mail)
// --no-progress lays the pages out without the progress dialog, to show its share.
#include <QApplication>
#include <QPaintEvent>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app_printer.h"
#include "cursors.h"
#include "font_substitution.h"
#include "main_print_job.h"
#include "preview_window.h"
#include "preview_window_probe.h"
#include "sjis_unicode.h"
#include "strings_printer.h"

namespace {

using Clock = std::chrono::steady_clock;
using Probe = PreviewWindowProbe;

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The second number in statm is the resident set in pages. Dividing the page size by 1024 first
// gives KB per page, so with 4096-byte pages 2500 pages make 10000 KB. The result is 0 when the
// file cannot be read.
long RssKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long PeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Notes when the preview's page image is first painted.
class FirstPaint : public QObject {
public:
    Clock::time_point shown;  // the window (pages made, first page drawn)
    Clock::time_point at;
    // Null until the first paint of the page image, which also makes it the flag that stops later
    // paints from being noted.
    PreviewWindow* form = nullptr;
    std::function<void()> then;

protected:
    // Installed on the application, this sees events before their receivers do, so both times are
    // taken just before the event is handled. Returning false lets them all go on as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && dynamic_cast<PreviewWindow*>(watched)) shown = Clock::now();
        if (!form && event->type() == QEvent::Paint && watched->objectName() == QLatin1String("pageImage")) {
            at = Clock::now();
            // The climb follows the parents up from the image to the preview window. If none is
            // found, form stays null and the next paint tries again with a new time.
            for (QWidget* w = static_cast<QWidget*>(watched); w; w = w->parentWidget())
                if (auto* f = dynamic_cast<PreviewWindow*>(w)) form = f;
            // A zero timer puts the callback after the paint event in progress; called from here
            // it would repaint and close the window in the middle of that event.
            if (form) QTimer::singleShot(0, then);
        }
        return false;
    }
};

struct Stats {
    double median = 0;
    double max = 0;
};

// Takes a copy to sort and needs at least one value. For 21 values the median is element 10; an
// even count yields the upper of the two middle ones.
Stats Summarise(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.back()};
}

// Page changes onto page target from its neighbour, in the current zoom mode.
Stats TimePageChanges(PreviewWindow& form, int target, int runs) {
    std::vector<double> times;
    // Page 0 has no page before it, so it is reached backwards from page 1; another target, such
    // as 5, is reached from 4 with the Next button.
    const bool fromBelow = target > 0;
    for (int i = 0; i < runs; ++i) {
        Probe::GotoPage(form, fromBelow ? target - 1 : target + 1);
        // The neighbour is painted and waiting events are dealt with before the clock starts, so
        // their cost is not charged to the change.
        Probe::Image(form)->repaint();
        QApplication::processEvents();
        const auto start = Clock::now();
        (fromBelow ? Probe::NextPageButton(form) : Probe::PreviousPageButton(form))->click();
        // repaint() paints at once, where update() would only queue the work and leave it outside
        // the measured time.
        Probe::Image(form)->repaint();
        times.push_back(Ms(start, Clock::now()));
    }
    return Summarise(times);
}

// The drawing alone: DrawPage without the window's repaint.
Stats TimeDrawing(PreviewWindow& form, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        Probe::DrawPage(form, Probe::ZoomMode(form));
        times.push_back(Ms(start, Clock::now()));
    }
    return Summarise(times);
}

void Measure(PreviewWindow& form) {
    const int count = Probe::Pages(form).Count();
    // The densest page: the most characters drawn.
    int densest = 0;
    qsizetype most = 0;
    for (int i = 0; i < count; ++i) {
        qsizetype chars = 0;
        for (const auto& text : Probe::Pages(form).GetMetafile(i).Texts()) chars += text.text.size();
        // The strict comparison keeps the first of equally dense pages, and page 0 when no page
        // has text.
        if (chars > most) {
            most = chars;
            densest = i;
        }
    }
    std::printf("pages %d; densest page %d with %lld characters\n", count, densest + 1, static_cast<long long>(most));
    const int runs = 21;
    for (int mode : {0, 1}) {
        Probe::DrawPage(form, static_cast<uint8_t>(mode));
        // The order matters: the page changes end on the densest page, so the drawing timed next
        // is of that same page and the two medians can be compared.
        const Stats change = TimePageChanges(form, densest, runs);
        const Stats draw = TimeDrawing(form, runs);
        std::printf("%-12s image %4d x %4d: page change median %6.1f ms (max %6.1f), drawing alone %6.1f ms\n",
                    mode == 0 ? "100%" : "Adjust Width", Probe::Image(form)->width(), Probe::Image(form)->height(),
                    change.median, change.max, draw.median);
    }
}

void SaveShots(PreviewWindow& form, const std::string& dir) {
    struct Shot {
        QToolButton* button;
        const char* name;
    };
    const Shot shots[] = {{Probe::ActualSizeButton(form), "preview_100.png"},
                          {Probe::FitWidthButton(form), "preview_width.png"},
                          {Probe::FitHeightButton(form), "preview_height.png"}};
    for (const Shot& shot : shots) {
        shot.button->click();
        // Layout and paint events caused by the click are handled here, before the window is
        // grabbed.
        QApplication::processEvents();
        const std::string path = dir + "/" + shot.name;
        if (!form.grab().save(QString::fromStdString(path))) std::fprintf(stderr, "cannot write %s\n", path.c_str());
        else
            std::printf("%s: window %d x %d, image %d x %d\n", path.c_str(), form.width(), form.height(),
                        Probe::Image(form)->width(), Probe::Image(form)->height());
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool noProgress = argc == 3 && std::string(argv[2]) == "--no-progress";
    if (argc != 2 && !noProgress && !(argc == 4 && std::string(argv[2]) == "--shots")) {
        std::fprintf(stderr, "usage: preview_bench FILE [--shots DIR | --no-progress]\n");
        return 2;
    }
    const std::string shotsDir = argc == 4 ? argv[3] : "";
    QApplication app(argc, argv);
    toolkit::InstallJapaneseFontSubstitutes();
    toolkit::RegisterOpenHandCursor();

    toolkit::StringList lines;
    AddFilePrintLines(argv[1], lines);
    const std::string pdf = (std::filesystem::temp_directory_path() / "preview_bench.pdf").string();
    toolkit::AppQtPrinter().SetPdfOutput(pdf);

    TStringsPrinter printer("StringsPrinter1");
    ApplyMainPrinterDesign(printer);
    std::error_code ec;
    // The job's file name is the folder of the input, not the input itself: /tmp/mail/a.txt gives
    // /tmp/mail.
    printer.SetFileName(toolkit::SjisFromUtf8(std::filesystem::absolute(argv[1], ec).parent_path().string()));
    ApplyDefaultPageSettings(printer);
    printer.ShowProgressDialog = !noProgress;

    std::printf("lines %d, platform %s, printer %d dpi, screen/printer %.4f\n", lines.Count(),
                qPrintable(QGuiApplication::platformName()), toolkit::AppPrinter().DpiX(),
                printer.MetricsOf(toolkit::AppPrinter()).ScreenPrinterRatio());
    const long rssBefore = RssKb();
    FirstPaint first;
    // main runs no event loop of its own, so this callback depends on one running inside Preview.
    // The locals it captures by reference are still alive then.
    first.then = [&] {
        PreviewWindow& form = *first.form;
        std::printf("RSS with the pages and the window %ld KB (%ld KB more than before Preview)\n", RssKb(),
                    RssKb() - rssBefore);
        if (shotsDir.empty())
            Measure(form);
        else
            SaveShots(form, shotsDir);
        form.close();
    };
    app.installEventFilter(&first);
    const auto start = Clock::now();
    const bool shown = printer.Preview(lines, toolkit::AppPrinter());
    app.removeEventFilter(&first);
    // If the page image was never painted, first.at holds no usable time and the figures below
    // would mean nothing.
    if (!shown || !first.form) {
        std::fprintf(stderr, "the preview was not shown\n");
        return 1;
    }
    std::printf("Preview to the window shown (pages made, first page drawn): %.0f ms\n", Ms(start, first.shown));
    std::printf("Preview to the first page painted: %.0f ms\n", Ms(start, first.at));
    // By now the measurements or the shots have run too, so the peak covers them as well as the
    // preview.
    std::printf("peak RSS %ld KB\n", PeakRssKb());
    std::filesystem::remove(pdf, ec);
    return 0;
}
