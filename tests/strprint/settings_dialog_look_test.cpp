// How the print settings dialog looks: whole captions at the design's places,
// spin boxes framed whole, and a font list of families once each, under their
// Japanese names, that the printer finds again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyleOptionSpinBox>
#include <QTimer>

#include "canvas.h"
#include "font_lists.h"
#include "print_settings_dialog.h"
#include "print_settings_dialog_probe.h"
#include "print_test_support.h"
#include "qt_text.h"
#include "sjis_unicode.h"
#include "spin_edit.h"
#include "strings_printer.h"

namespace {

using Probe = PrintSettingsDialogProbe;

// The literals here are UTF-8, while stored names and font lists hold Shift_JIS, so a literal
// passes through here before it is compared with either.
std::string Sjis(const char* utf8) { return toolkit::SjisFromUtf8(utf8); }

// The family the printer's font lookup ends at for a stored font name.
QString ResolvedFamily(const std::string& storedName) {
    toolkit::Font font;
    font.Name = storedName;
    // QFontInfo reports the family the font system really matched, not the one asked for, so two
    // names for one font give equal results.
    return QFontInfo(toolkit::ToQFont(font, 40)).family();
}

// What the Japanese names resolve to depends on the installed fonts, so checks on them run only
// where this family exists.
bool HaveIpaGothic() { return QFontDatabase::hasFamily(QStringLiteral("IPAGothic")); }

}  // namespace

TEST(SettingsDialogLook, CaptionsShowWholeLeftOfTheirEdits) {
    FakePrinter printer;
    PrintSettingsDialog dialog(printer);
    struct Pair {
        QLabel* label;
        QLineEdit* edit;
        const char* caption;
        QPoint labelAt;
        QRect editAt;
    };
    // Each caption has 75 pixels before its edit begins: 98 - 23 for the header, 323 - 248 for the
    // footer.
    const Pair pairs[] = {
        {Probe::HeaderLabel(dialog), Probe::HeaderEdit(dialog), "Header string:", {23, 371}, {98, 368, 142, 20}},
        {Probe::FooterLabel(dialog), Probe::FooterEdit(dialog), "Footer string:", {248, 371}, {323, 368, 142, 20}}};
    for (const Pair& p : pairs) {
        EXPECT_EQ(p.label->text(), QLatin1String(p.caption));
        EXPECT_EQ(p.label->pos(), p.labelAt) << p.caption;
        EXPECT_EQ(p.edit->geometry(), p.editAt) << p.caption;
        // The size hint is the width the whole text needs. If it passed the 75 pixels, the caption
        // would be cut off or run under the edit, even with the label at its right place.
        EXPECT_LE(p.label->sizeHint().width(), p.edit->x() - p.label->x()) << p.caption;
        EXPECT_LT(p.label->geometry().right(), p.edit->x()) << p.caption;
        EXPECT_EQ(p.label->font().pixelSize(), dialog.font().pixelSize()) << p.caption;  // narrower, not smaller
    }
}

TEST(SettingsDialogLook, SpinBoxesAreFramedWholeWithTheArrowsAsTallAsTheField) {
    FakePrinter printer;
    PrintSettingsDialog dialog(printer);
    const auto boxes = dialog.findChildren<toolkit::SpinEdit*>();
    // Without this count the loop below would pass on an empty list.
    ASSERT_EQ(boxes.size(), 12);
    for (toolkit::SpinEdit* box : boxes) {
        const std::string name = box->objectName().toStdString();
        EXPECT_EQ(box->size(), QSize(62, 21)) << name;
        // The style is asked with an option built by hand, so the arrow rectangles follow from the
        // box's own size and state.
        QStyleOptionSpinBox option;
        option.initFrom(box);
        option.rect = box->rect();
        option.frame = true;
        option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
        const QRect up = box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, box);
        const QRect down = box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, box);
        const QRect field = box->findChild<QLineEdit*>()->geometry();
        const QRect column = up.united(down);
        EXPECT_EQ(column.top(), field.top()) << name;
        EXPECT_EQ(column.height(), field.height()) << name;
        // QRect::right() is the last pixel inside the rectangle, so + 1 means the arrows start on
        // the very next pixel, with neither gap nor overlap.
        EXPECT_EQ(column.left(), field.right() + 1) << name;
        // Taking one pixel off each side of the 62 x 21 box leaves 60 x 19 for field and arrows
        // together; the outer pixel is left to the frame.
        EXPECT_TRUE(box->rect().adjusted(1, 1, -1, -1).contains(column.united(field))) << name;

        // The frame line runs round the whole box, the arrow column included.
        const QImage image = box->grab().toImage();
        // The frame colour depends on the state the box was painted in, so the expected colour
        // must come from the same palette group.
        const QPalette::ColorGroup group =
            !box->isEnabled() ? QPalette::Disabled : box->isActiveWindow() ? QPalette::Active : QPalette::Inactive;
        // darker(140) divides the colour's brightness value by 1.4, so 210 becomes 150.
        const QColor want = box->palette().color(group, QPalette::Window).darker(140);
        // Counts the edge pixels that differ. Corners are visited by both loops, which does not
        // matter as the count must be 0.
        int wrong = 0;
        for (int x = 0; x < image.width(); ++x)
            for (int y : {0, image.height() - 1}) wrong += image.pixel(x, y) != want.rgb();
        for (int y = 0; y < image.height(); ++y)
            for (int x : {0, image.width() - 1}) wrong += image.pixel(x, y) != want.rgb();
        EXPECT_EQ(wrong, 0) << name;
    }
}

TEST(SettingsDialogLook, FontListHasEachFamilyOnceWithoutMakerTags) {
    const std::vector<std::string> names = toolkit::ScreenFontNames();
    ASSERT_FALSE(names.empty());
    QSet<QString> seen;
    // Matches a bracketed part at the very end after a space, as in "Name [tag]", but not brackets
    // in the middle of a name.
    const QRegularExpression makerTag(QStringLiteral(" \\[[^\\]]*\\]$"));
    for (const std::string& sjis : names) {
        const QString name = toolkit::SjisToQString(sjis);
        // Names are compared case-folded, so two spellings that differ only in case count as the
        // same family.
        EXPECT_FALSE(seen.contains(name.toCaseFolded())) << sjis;
        seen.insert(name.toCaseFolded());
        EXPECT_FALSE(makerTag.match(name).hasMatch()) << sjis;
    }
    // The design's names stay offered where they are mapped.
    if (HaveIpaGothic()) {
        // Folding also changes full-width letters, so the name looked for must be folded like
        // those in the set.
        EXPECT_TRUE(seen.contains(QString::fromUtf8("ＭＳ ゴシック").toCaseFolded()));
    }
}

TEST(SettingsDialogLook, JapaneseFamilyNamesAreOfferedAndPrintWithTheirFont) {
    if (!HaveIpaGothic()) GTEST_SKIP() << "the IPA fonts are not installed";
    const std::vector<std::string> names = toolkit::ScreenFontNames();
    const auto offered = [&names](const char* utf8) {
        return std::find(names.begin(), names.end(), Sjis(utf8)) != names.end();
    };
    EXPECT_TRUE(offered("IPAゴシック"));
    EXPECT_FALSE(offered("IPAGothic"));  // once, under its Japanese name
    if (QFontDatabase::hasFamily(QStringLiteral("IPAPGothic"))) {
        EXPECT_TRUE(offered("IPA Pゴシック"));
    }

    // The plain family name gives the reference; both Japanese names must end at the same font.
    const QString ipaGothic = ResolvedFamily("IPAGothic");
    EXPECT_EQ(ResolvedFamily(Sjis("IPAゴシック")), ipaGothic);
    EXPECT_EQ(ResolvedFamily(Sjis("ＭＳ ゴシック")), ipaGothic);

    // Chosen in the dialog, the Japanese name is what the settings keep.
    FakePrinter device;
    TStringsPrinter stored;
    toolkit::StringList lines;
    lines.Add("one");
    // ExecuteStringsPrint blocks while the dialog is open, so the user's steps are queued first
    // and run from the dialog's own event loop.
    QTimer::singleShot(0, [] {
        auto* d = dynamic_cast<PrintSettingsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        const int index = Probe::FontNameCombo(*d)->findText(QString::fromUtf8("IPAゴシック"), Qt::MatchExactly);
        ASSERT_GE(index, 0);
        Probe::FontNameCombo(*d)->setCurrentIndex(index);
        // setCurrentIndex() alone does not emit activated(), which Qt keeps for a choice made by
        // the user, so it is emitted by hand.
        emit Probe::FontNameCombo(*d)->activated(index);
        Probe::OkButton(*d)->click();
    });
    ASSERT_TRUE(PrintSettingsDialog::ExecuteStringsPrint(&stored, &lines, device));
    EXPECT_EQ(stored.Font().Name, Sjis("IPAゴシック"));
    EXPECT_EQ(ResolvedFamily(stored.Font().Name), ipaGothic);
}
