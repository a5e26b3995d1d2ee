// The window's start-up on a folder (construction with the scan, to the first
// show) and a re-sort with refill of the list, offscreen.
// usage: window_startup_bench DIR [--startup-only]   (the latter ends once the window is shown)
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "application.h"
#include "header_list_box.h"
#include "message_box.h"
#include "main_window.h"
#include "main_window_probe.h"
#include "qt_text.h"
#include "sjis_unicode.h"

namespace {
double CpuMs(std::clock_t from) { return 1000.0 * static_cast<double>(std::clock() - from) / CLOCKS_PER_SEC; }
}  // namespace

int main(int argc, char** argv) {
    const bool startupOnly = argc == 3 && std::string_view(argv[2]) == "--startup-only";
    if (argc != 2 && !startupOnly) {
        std::fprintf(stderr, "usage: window_startup_bench DIR [--startup-only]\n");
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    toolkit::Application app(argc, argv);
    // Boxes go to stderr: nobody is there to close them.
    const toolkit::ScopedMessageBoxHook boxes(
        [](toolkit::MessageKind, const std::string& caption, const std::string&) {
            std::fprintf(stderr, "message box: %s\n", toolkit::SjisToUtf8(caption).c_str());
        });

    QElapsedTimer wall;
    wall.start();
    MainWindow form(argv[1]);
    form.show();
    QApplication::processEvents();
    std::printf("start-up: %lld ms wall for %d mails\n", static_cast<long long>(wall.elapsed()),
                static_cast<int>(form.Rows().size()));
    if (startupOnly) return 0;

    MainWindowProbe::MailList(form)->SetItemIndex(static_cast<int>(form.Rows().size() / 2));
    struct {
        const char* name;
        QAction* action;
    } sorts[] = {{"name", MainWindowProbe::SortByNameAction(form)},
                 {"subject", MainWindowProbe::SortBySubjectAction(form)},
                 {"address", MainWindowProbe::SortByAddressAction(form)},
                 {"date", MainWindowProbe::SortByDateAction(form)}};
    {
        const std::clock_t cpu = std::clock();
        MainWindowProbe::FillMailList(form, form.Rows()[0].Index);
        std::printf("refill alone: %.1f ms CPU\n", CpuMs(cpu));
        TMailTable copy = form.Rows();
        for (auto sort : {SortByName, SortBySubject, SortByAddress, SortByDate}) {
            const std::clock_t c = std::clock();
            sort(copy);
            std::printf("sort alone: %.1f ms CPU\n", CpuMs(c));
        }
    }
    // Each re-sort from the event loop, as a click runs it: its wall time and
    // the longest time the loop did not get round to a 1 ms timer.
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 worst = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        worst = std::max(worst, now - last);
        last = now;
    });
    for (const auto& s : sorts) {
        QEventLoop loop;
        qint64 wallMs = 0;
        const std::clock_t cpu = std::clock();
        QTimer::singleShot(0, [&] {
            last = clock.elapsed();
            worst = 0;
            const qint64 from = last;
            // Until the rows are in the list: at once for a small table, later for a large one.
            QObject::connect(&form.FolderModel(), &MailFolderModel::sorted, &loop, [&, from] {
                const qint64 now = clock.elapsed();
                wallMs = now - from;
                worst = std::max(worst, now - last);
                loop.quit();
            }, Qt::QueuedConnection);
            s.action->trigger();
        });
        tick.start();
        loop.exec();
        tick.stop();
        std::printf("re-sort by %s with refill: %lld ms wall, %.1f ms CPU, longest stall %lld ms\n", s.name,
                    static_cast<long long>(wallMs), CpuMs(cpu), static_cast<long long>(worst));
    }
    return 0;
}
