// The window tests need an application object.
#include <gtest/gtest.h>

#include <cstdlib>

#include "application.h"
#include "messages.h"
#include "qt_text.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    toolkit::Application app(argc, argv);
    QApplication::setApplicationName(toolkit::SjisToQString(messages::AppTitle()));  // as the program does
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
