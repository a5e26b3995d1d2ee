#include <gtest/gtest.h>

#include <filesystem>

#include "qt_text.h"
#include "system_text.h"

using toolkit::QStringToSjis;
using toolkit::SjisToQString;

TEST(QtText, BothDirections) {
    EXPECT_EQ(SjisToQString("\x82\xA0\x8A\xBF\x8E\x9A"), QString::fromUtf8("あ漢字"));
    EXPECT_EQ(SjisToQString("\x80\x82"), QString(QChar(0xFFFD)) + QChar(0xFFFD));
    EXPECT_EQ(QStringToSjis(QString::fromUtf8("あ～\\")), "\x82\xA0\x81\x60\\");
    // Characters the code page lacks travel as pairs and come back as themselves.
    EXPECT_EQ(SjisToQString(QStringToSjis(QString::fromUtf8("¥😀é한"))), QString::fromUtf8("¥😀é한"));
    const std::string sample = "QIB\x83\x72\x85\x5B\x83\x8F";  // ビューワ; 0x855B has no character
    EXPECT_EQ(SjisToQString(sample), QString::fromUtf8("QIBビ\uFFFDワ"));
}

// Paths keep the system's bytes into Qt and back; what a message shows of one
// is program text that loses no character.
TEST(QtText, PathsCrossAsTheSystemsTextAndShowWhole) {
    const std::filesystem::path japanese("/home/太郎/メール 한국 😀/");
    EXPECT_EQ(toolkit::QtFromPath(japanese), QString::fromUtf8("/home/太郎/メール 한국 😀/"));
    EXPECT_EQ(toolkit::PathFromQt(toolkit::QtFromPath(japanese)), japanese);
    EXPECT_EQ(SjisToQString(toolkit::SjisFromPath(japanese)), QString::fromUtf8("/home/太郎/メール 한국 😀/"));
    // A name that is not UTF-8 (a Shift_JIS name from an old disk) shows its stray bytes as U+FFFD.
    const std::filesystem::path stray("/m/\x83\x81\x81\x5B\x83\x8B");
    EXPECT_EQ(toolkit::QtFromPath(stray), QString::fromUtf8("/m/\uFFFD\uFFFD\uFFFD[\uFFFD\uFFFD"));
    EXPECT_EQ(SjisToQString(toolkit::SjisFromPath(stray)), toolkit::QtFromPath(stray));
}
