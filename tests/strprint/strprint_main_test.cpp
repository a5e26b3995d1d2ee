// The printing tests need an application object: fonts, pictures and the
// progress dialog are Qt widgets and paint devices.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "font_substitution.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    toolkit::InstallJapaneseFontSubstitutes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
