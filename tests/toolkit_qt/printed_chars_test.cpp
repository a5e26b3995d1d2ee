#include <gtest/gtest.h>

#include "printed_chars.h"

using toolkit::PrintedText;

// Hangul and accented letters have print fonts here (WenQuanYi, DejaVu); an
// emoji only the colour font, which never reaches paper.
TEST(PrintedChars, WhatNoPrintFontHasBecomesGeta) {
    EXPECT_EQ(PrintedText(QString::fromUtf8("あ한é")), QString::fromUtf8("あ한é"));
    EXPECT_EQ(PrintedText(QString::fromUtf8("x🎉y")), QString::fromUtf8("x〓y"));
    EXPECT_EQ(PrintedText(QString::fromUtf8("〓")), QString::fromUtf8("〓"));
}
