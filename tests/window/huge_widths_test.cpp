#include <gtest/gtest.h>

#include <QAction>
#include <QFrame>
#include <limits>

#include "../strprint/print_test_support.h"
#include "main_window.h"
#include "sjis_unicode.h"
#include "splitter_bar.h"
#include "strings_printer.h"
#include "temp_folder.h"
#include "window_test_support.h"

using namespace window_test;

TEST(MainWindow, HugeColumnEstimatesStopAtTheWindow) {
    // Subjects of hundreds of megabytes give estimates at the int limit.
    TempFolder folder("win_huge_widths");
    WriteFolder(folder);
    MessageLog log;
    MainWindow form(folder.path().string());
    form.resize(900, 600);
    constexpr int32_t most = std::numeric_limits<int32_t>::max();
    MailScan scan;
    scan.table = form.Rows();
    scan.sortedByDate = true;
    scan.columnWidths = {most, most, most, most, most, most};
    form.FolderModel().Adopt(form.Folder(), std::move(scan));

    ShowSubjectsAction(form)->trigger();
    EXPECT_EQ(form.ListWidth(), ViewPanel(form)->contentsRect().width() - Splitter(form)->width() - 15);

    FirstLayoutAction(form)->trigger();
    EXPECT_EQ(form.ListWidth(), QWIDGETSIZE_MAX);
    EXPECT_GE(BodyView(form)->geometry().left(), 0);
    EXPECT_TRUE(log.messages.empty());
}

TEST(TStringsPrinter, HugeFontStopsAtTheLargestHeight) {
    // 1.5e9 points at 600 dpi would be 1.25e10 dots, past the int range; pages
    // are laid out at 200 points at the most.
    FakePrinter printer;
    TStringsPrinter p;
    p.Font().Name = toolkit::SjisFromUtf8("ＭＳ ゴシック");
    p.Font().Height = -2'000'000'000;
    const TPageGeometry g = ComputePageGeometry(p, MetricsOf(printer), 5);
    EXPECT_EQ(g.pageFont.Height, -1667);
}
