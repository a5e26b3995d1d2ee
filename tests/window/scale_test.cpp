/*
 * Runs the program again as a child process with a screen scale of 2 and checks there that the
 * main window opens inside the available screen area. The parent run judges only the child's exit
 * status. An environment variable set for the child tells the two runs apart, so the child makes
 * the checks instead of starting yet another child.
 */
#include <gtest/gtest.h>

#include <QScreen>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "window_test_support.h"

using namespace window_test;

namespace {

// The scale factor is read once, when the application starts: the check runs
// in a child process of this same program.
int RunSelfAtScale2(const char* test) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = "QT_SCALE_FACTOR=2 QIB_SCALE_CHILD=1 '" + self + "' --gtest_filter=" + test;
    return std::system(command.c_str());
}

TEST(WindowAtScale2, TheWindowFitsTheScreenWithItsTopLeftOnIt) {
    if (!std::getenv("QIB_SCALE_CHILD")) {
        EXPECT_EQ(RunSelfAtScale2("WindowAtScale2.*"), 0);
        return;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->devicePixelRatio(), 2.0);
    TempFolder folder("scale2");
    WriteFolder(folder);
    MessageLog log;
    MainWindow form(folder.dir());
    form.show();
    QApplication::processEvents();
    const QRect area = screen->availableGeometry();
    EXPECT_TRUE(area.contains(form.frameGeometry())) << "window " << form.frameGeometry().x() << ","
                                                     << form.frameGeometry().y() << " "
                                                     << form.frameGeometry().width() << "x"
                                                     << form.frameGeometry().height();
    // Shrunk only as far as the screen asks.
    const QSize frame = form.frameGeometry().size() - form.size();
    // 750 by 550 is the size expected on a roomy screen. With 640 available and a frame 8 wide,
    // the width must be min(750, 632) = 632.
    EXPECT_EQ(form.width(), std::min(750, area.width() - frame.width()));
    EXPECT_EQ(form.height(), std::min(550, area.height() - frame.height()));
    EXPECT_EQ(Subjects(form).size(), 5u);
}

}  // namespace
