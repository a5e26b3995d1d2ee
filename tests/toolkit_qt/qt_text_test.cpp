#include <gtest/gtest.h>

#include "qt_text.h"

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
