/*
 * Drives the print settings dialog as a user would and checks three things: what its controls
 * show, what its working copy holds and what the caller's printer gets back. Execution is modal
 * and blocks, so each test first queues its steps with WhenShown, then runs the dialog, and the
 * steps act from inside its event loop. Widgets and the working copy are reached through probe
 * classes, while a fake printer records jobs and sheets. Message boxes are caught by a hook and
 * collected in the fixture. Accepting the dialog copies the edited settings to the caller's
 * printer, and leaving it any other way keeps that printer as it was.
 */
#include "print_settings_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cmath>
#include <functional>
#include <set>

#include "errors.h"
#include "font_lists.h"
#include "message_box.h"
#include "preview_window.h"
#include "print_settings_dialog_probe.h"
#include "print_test_support.h"
#include "progress_dialog.h"
#include "progress_dialog_probe.h"
#include "qt_text.h"
#include "radio_group.h"
#include "sjis_unicode.h"
#include "spin_edit.h"
#include "strings_printer.h"

namespace {

using Probe = PrintSettingsDialogProbe;
using ProgressProbe = PrintProgressDialogProbe;

std::string Sjis(const char* utf8) { return toolkit::SjisFromUtf8(utf8); }
// Gives the shown text in Shift_JIS, the encoding the printer's own strings use. A widget that is
// neither a label nor a spin box gives an empty string, so a wrong widget fails a comparison and
// does not crash.
std::string Text(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) return toolkit::QStringToSjis(l->text());
    if (auto* s = dynamic_cast<const toolkit::SpinEdit*>(w)) return toolkit::QStringToSjis(s->Text());
    return {};
}
// The spin box keeps its text in a child line edit. Keys, selections and mouse events must go to
// that child, as it is the widget a user really types into.
QLineEdit* EditOf(toolkit::SpinEdit* box) { return box->findChild<QLineEdit*>(); }

// sendEvent delivers at once, so the widget's handlers have run when Key returns and a test can
// check the result on the next line. The event goes straight to the given widget, whether or not
// it has the focus.
void Key(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}
// Types the text one key at a time over the current selection.
void Type(QWidget* w, const QString& text) {
    // Qt's key codes for Latin letters are those of the capitals, hence toUpper for the code,
    // while the text keeps the character as given.
    for (const QChar c : text) Key(w, c.toUpper().unicode(), QString(c));
}
// Replaces the box's text at once, as pasting does.
void Paste(toolkit::SpinEdit* box, const QString& text) {
    // insert replaces the selection, so the old number does not mix with the new one.
    EditOf(box)->selectAll();
    EditOf(box)->insert(text);
}
void DoubleClick(toolkit::SpinEdit* box) {
    QLineEdit* edit = EditOf(box);
    const QPointF at(5, 5);
    QMouseEvent event(QEvent::MouseButtonDblClick, at, edit->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(edit, &event);
}

// Runs the steps on the dialog once it is shown modally; a dialog the steps
// leave open is cancelled so that a failing test cannot hang.
void WhenShown(std::function<void(PrintSettingsDialog&)> steps, int tries = 50) {
    // The first look comes as soon as the event loop runs, and later ones 20 ms apart. With 50
    // retries the wait is about one second before the test is failed. The steps are captured by
    // value since the timer outlives this call.
    QTimer::singleShot(tries == 50 ? 0 : 20, [steps, tries] {
        auto* dialog = dynamic_cast<PrintSettingsDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (tries > 0)
                WhenShown(steps, tries - 1);
            else
                ADD_FAILURE() << "no modal dialog";
            return;
        }
        // Activating the window and handling the pending events first lets the steps move the
        // focus and see focus changes take effect.
        dialog->activateWindow();
        QApplication::processEvents();
        steps(*dialog);
        // Rejecting makes Execute return false. This is why tests whose steps simply end with the
        // dialog open expect false. A dialog closed by its own buttons is no longer visible and
        // keeps its result.
        if (dialog->isVisible()) dialog->reject();
    });
}

// The progress window on screen, if any.
PrintProgressDialog* ShownProgress() {
    // The list of top-level widgets includes hidden ones, so visibility is checked as well as the
    // type.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* progress = dynamic_cast<PrintProgressDialog*>(w); progress && progress->isVisible()) return progress;
    return nullptr;
}

// Whether a user's click can reach the window: while a modal window runs, Qt
// takes every input from windows outside it. (QTest's clicks and click()
// pass anyway, so they cannot show this.)
bool TakesUserInput(QWidget* window) {
    QWidget* modal = QApplication::activeModalWidget();
    // With no modal window every window can be reached. Otherwise it must be the modal window
    // itself or a widget inside it.
    return !modal || modal == window || modal->isAncestorOf(window);
}

// A strings printer that counts previews and can cancel page creation.
class ProbePrinter : public TStringsPrinter {
public:
    int previews = 0;
    int prints = 0;
    bool cancelPages = false;
    bool CreatePages(const toolkit::StringList& lines, const DeviceMetrics& metrics, TMetaFileList& pages,
                     const std::string& caption) override {
        // Returning false without building anything stands for a user who cancels the progress
        // window.
        if (cancelPages) return false;
        return TStringsPrinter::CreatePages(lines, metrics, pages, caption);
    }
    // Counts the call and reports success without opening a window, so no nested modal loop has to
    // be closed by the test.
    bool Preview(const toolkit::StringList&, toolkit::PrinterDevice&) override { return ++previews, true; }
    bool Print(const toolkit::StringList& lines, toolkit::PrinterDevice& printer) override {
        ++prints;
        // The real Print runs after the count and builds its pages through the virtual CreatePages
        // above, so cancelPages takes effect there too.
        return TStringsPrinter::Print(lines, printer);
    }
};

class PrintSettingsDialogTest : public ::testing::Test {
protected:
    PrintSettingsDialogTest() {
        printer.papers = {{Sjis("A4 (ドライバ)"), 2100, 2970, 9}};
        // The name starting with "@" is a vertical variant that the dialog must leave out. The
        // default font "ＭＳ Ｐゴシック" is absent on purpose: only the similar "ＭＳ ゴシック" is there, so a
        // fresh printer matches no entry.
        printer.fonts = {"@IPAGothic", "IPAGothic", "IPAPGothic", Sjis("ＭＳ ゴシック")};
        lines.Add("one");
        lines.Add("two");
    }
    FakePrinter printer;
    std::vector<std::string> boxes;  // captions and texts of the message boxes shown
    // The hook takes the place of real message boxes, which would block the test. It writes into
    // boxes, so it is declared after it: members are destroyed in reverse order, and the hook goes
    // first.
    toolkit::ScopedMessageBoxHook hook{[this](toolkit::MessageKind, const std::string& caption,
                                              const std::string& text) { boxes.push_back(caption + "|" + text); }};
    toolkit::StringList lines;
};

}  // namespace

TEST_F(PrintSettingsDialogTest, NoPrinterIsTheSilentAbort) {
    // A missing printer ends in the Abort exception before any dialog is opened, so no steps are
    // queued here.
    EXPECT_THROW(PrintSettingsDialog::ExecuteStringsPrint(nullptr, &lines, printer), toolkit::Abort);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(PrintSettingsDialogTest, FillsTheControlsOnShow) {
    // Each case has three stages: stored prepares the caller's printer, shown checks the open
    // dialog, and handedBack checks the same printer after OK. Together they show that opening the
    // dialog and accepting it changes nothing unasked.
    struct Case {
        const char* name;
        std::function<void(TStringsPrinter&)> stored;
        std::function<void(PrintSettingsDialog&)> shown;
        std::function<void(const TStringsPrinter&)> handedBack;
    };
    const Case cases[] = {
        {"fresh printer", [](TStringsPrinter&) {},
         [](PrintSettingsDialog& d) {
             // Printer names without the vertical variants; no "ＭＳ Ｐゴシック" offered.
             QStringList items;
             for (int i = 0; i < Probe::FontNameCombo(d)->count(); ++i) items << Probe::FontNameCombo(d)->itemText(i);
             EXPECT_EQ(items, QStringList({"IPAGothic", "IPAPGothic", QString::fromUtf8("ＭＳ ゴシック")}));
             // The default font is not among the printer's fonts, so nothing is selected. The
             // stored name must survive OK all the same, which handedBack checks below.
             EXPECT_EQ(Probe::FontNameCombo(d)->currentIndex(), -1);
             // The sizes run from 6 to 30 in steps of one, which makes 30 - 6 + 1 = 25 entries.
             EXPECT_EQ(Probe::FontSizeCombo(d)->count(), 25);
             EXPECT_EQ(Probe::FontSizeCombo(d)->itemText(0), "6");
             EXPECT_EQ(Probe::FontSizeCombo(d)->itemText(24), "30");
             EXPECT_EQ(Probe::FontSizeCombo(d)->currentText(), "9");
             EXPECT_EQ(Text(Probe::PrinterNameLabel(d)), "Fake");
             EXPECT_EQ(Text(Probe::OrientationLabel(d)), "poPortrait");
             EXPECT_EQ(Text(Probe::PaperSizeLabel(d)), Sjis("A4 (ドライバ)"));
             EXPECT_EQ(Text(Probe::ColumnSpaceEdit(d)), "4");
             EXPECT_TRUE(Probe::WordBreakCheck(d)->isChecked());
             EXPECT_EQ(Text(Probe::LastPageEdit(d)), "999999");
             EXPECT_EQ(Text(Probe::LastLineEdit(d)), "999999");  // LastLine 0 is no range value
             EXPECT_FALSE(Probe::StartPageEdit(d)->isEnabled());
             EXPECT_FALSE(Probe::LastLineLabel(d)->isEnabled());
         },
         [](const TStringsPrinter& p) {
             EXPECT_EQ(p.Font().Name, Sjis("ＭＳ Ｐゴシック"));
             // The last line is the one value here that a plain OK changes: the box turns the
             // stored 0 into 999999, and that number is what goes back.
             EXPECT_EQ(p.LastLine(), 999999);
         }},
        {"font matched ignoring case, chosen from code without an event",
         [](TStringsPrinter& p) {
             p.Font().Name = "ipapgothic";
             // Size 32 lies beyond the list's last entry, 30, so no size is selected. An empty
             // selection must not overwrite the stored size.
             p.Font().SetSize(32);
         },
         [](PrintSettingsDialog& d) {
             EXPECT_EQ(Probe::FontNameCombo(d)->currentText(), "IPAPGothic");
             EXPECT_EQ(Probe::FontSizeCombo(d)->currentIndex(), -1);
         },
         [](const TStringsPrinter& p) {
             // The list shows "IPAPGothic", but the stored spelling comes back unchanged.
             // Selecting an entry while filling the controls must not count as a choice by the
             // user.
             EXPECT_EQ(p.Font().Name, "ipapgothic");
             EXPECT_EQ(p.Font().Size(), 32);
         }},
        {"first page 7 kept over a limited range from 3",
         [](TStringsPrinter& p) {
             p.SetRangeOption(roLimited);
             p.SetStartPage(3);
             p.SetLastPage(9);
             // In a limited range the first number follows the start page when that is edited.
             // Filling the start box with 3 must not set this off, or the stored 7 would be lost.
             p.SetFirstPageNumber(7);
         },
         [](PrintSettingsDialog& d) {
             EXPECT_EQ(Probe::PageRangeGroup(d)->ItemIndex(), 1);
             EXPECT_EQ(Text(Probe::StartPageEdit(d)), "3");
             EXPECT_EQ(Text(Probe::LastPageEdit(d)), "9");
             EXPECT_EQ(Text(Probe::FirstPageNumberEdit(d)), "7");
             EXPECT_TRUE(Probe::StartPageEdit(d)->isEnabled() && Probe::LastPageEdit(d)->isEnabled());
             EXPECT_TRUE(Probe::StartPageLabel(d)->isEnabled() && Probe::LastPageLabel(d)->isEnabled());
         },
         [](const TStringsPrinter& p) {
             EXPECT_EQ(p.FirstPageNumber(), 7);
             EXPECT_EQ(p.StartPage(), 3);
             EXPECT_EQ(p.RangeOption(), roLimited);
         }},
        {"limited line range, two columns, everything else set",
         [](TStringsPrinter& p) {
             p.SetLineRangeOption(roLimited);
             p.SetStartLine(5);
             p.SetLastLine(20);
             p.SetFirstLineNumber(2);
             p.SetColumnCount(2);
             p.SetMarginLeft(11);
             p.SetMarginRight(12);
             p.SetMarginTop(13);
             p.SetMarginBottom(14);
             p.SetMarginLine(2);
             p.SetColumnSpace(0);
             p.SetLineNumber(true);
             p.SetWordBreak(false);
             p.SetHeaderAlign(haRight);
             p.SetHeader(Sjis("見出し %p"));
             p.SetFooterAlign(haCenter);
             p.SetFooter("%f");
             p.SetPageOption(poEven);
         },
         [](PrintSettingsDialog& d) {
             EXPECT_EQ(Probe::LineRangeGroup(d)->ItemIndex(), 1);
             EXPECT_EQ(Text(Probe::StartLineEdit(d)), "5");
             EXPECT_EQ(Text(Probe::LastLineEdit(d)), "20");
             EXPECT_EQ(Text(Probe::FirstLineNumberEdit(d)), "2");
             EXPECT_TRUE(Probe::StartLineEdit(d)->isEnabled() && Probe::LastLineEdit(d)->isEnabled());
             EXPECT_TRUE(Probe::StartLineLabel(d)->isEnabled() && Probe::LastLineLabel(d)->isEnabled());
             // The radio groups count from zero, so two columns are button 1.
             EXPECT_EQ(Probe::ColumnsGroup(d)->ItemIndex(), 1);
             // Joining the four texts checks left, right, top and bottom in one comparison: 11,
             // 12, 13 and 14 give "11121314", and any swap of two margins would show.
             EXPECT_EQ(Text(Probe::LeftMarginEdit(d)) + Text(Probe::RightMarginEdit(d)) +
                           Text(Probe::TopMarginEdit(d)) + Text(Probe::BottomMarginEdit(d)),
                       "11121314");
             // This is line margin 2 followed by column space 0, not the number twenty. The zero
             // shows that an explicit 0 is not replaced by the default 4.
             EXPECT_EQ(Text(Probe::LineMarginEdit(d)) + Text(Probe::ColumnSpaceEdit(d)), "20");
             EXPECT_TRUE(Probe::LineNumberCheck(d)->isChecked());
             EXPECT_FALSE(Probe::WordBreakCheck(d)->isChecked());
             // Right alignment is button 3 and centre is button 2, while left is button 1, as the
             // test of user changes below confirms.
             EXPECT_EQ(Probe::HeaderAlignGroup(d)->ItemIndex(), 3);
             EXPECT_EQ(toolkit::QStringToSjis(Probe::HeaderEdit(d)->text()), Sjis("見出し %p"));
             EXPECT_EQ(Probe::FooterAlignGroup(d)->ItemIndex(), 2);
             EXPECT_EQ(Probe::PageOptionGroup(d)->ItemIndex(), 2);
         },
         [](const TStringsPrinter& p) {
             EXPECT_EQ(p.FirstLineNumber(), 2);
             EXPECT_EQ(p.StartLine(), 5);
             EXPECT_EQ(p.LastLine(), 20);
             EXPECT_EQ(p.ColumnCount(), 2);
             EXPECT_EQ(p.Header(), Sjis("見出し %p"));
             EXPECT_EQ(p.MarginLine(), 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new printer for each case keeps the settings of one case out of the next.
        TStringsPrinter stored;
        c.stored(stored);
        // Capturing by reference is sound since the steps run while ExecuteStringsPrint is still
        // blocking, when the case and the printer are alive.
        WhenShown([&](PrintSettingsDialog& d) {
            c.shown(d);
            Probe::OkButton(d)->click();
        });
        ASSERT_TRUE(PrintSettingsDialog::ExecuteStringsPrint(&stored, &lines, printer));
        c.handedBack(stored);
    }
}

TEST_F(PrintSettingsDialogTest, FallbacksWithoutAPrinter) {
    printer.usable = false;  // asking it for its fonts throws
    TStringsPrinter stored;
    WhenShown([&](PrintSettingsDialog& d) {
        std::vector<std::string> items;
        for (int i = 0; i < Probe::FontNameCombo(d)->count(); ++i)
            items.push_back(toolkit::QStringToSjis(Probe::FontNameCombo(d)->itemText(i)));
        // With no printer to ask, the list falls back to the screen fonts. The check for an empty
        // list guards against two empty lists comparing as equal.
        EXPECT_EQ(items, toolkit::ScreenFontNames());
        EXPECT_FALSE(items.empty());
        // The label reads "unknown" in Japanese. Orientation and paper have fixed fallback texts
        // of their own.
        EXPECT_EQ(Text(Probe::PrinterNameLabel(d)), Sjis("不明"));
        EXPECT_EQ(Text(Probe::OrientationLabel(d)), "poPortrait");
        EXPECT_EQ(Text(Probe::PaperSizeLabel(d)), "DMPAPER_A4");
    });
    EXPECT_FALSE(PrintSettingsDialog::ExecuteStringsPrint(&stored, &lines, printer));
}

TEST_F(PrintSettingsDialogTest, RangeBoxesWrapAround) {
    // shown is the text left in the box and startPage the number in the working copy. They can
    // differ in form: "+7" stays as typed but counts as 7. Zero, negatives and text that is no
    // whole number give 999999, and one past the top gives 1.
    struct Case {
        const char* typed;
        const char* shown;
        int32_t startPage;
    } cases[] = {
        {"0", "999999", 999999}, {"-3", "999999", 999999}, {"-", "999999", 999999}, {"1.5", "999999", 999999},
        {"1000000", "1", 1},     {"42", "42", 42},         {"+7", "+7", 7},         {"999999", "999999", 999999},
    };
    TStringsPrinter stored;
    // Both rows are limited from the start, so their boxes are enabled and the first number
    // follows the start page.
    stored.SetRangeOption(roLimited);
    stored.SetLineRangeOption(roLimited);
    WhenShown([&](PrintSettingsDialog& d) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            Paste(Probe::StartPageEdit(d), QString::fromLatin1(c.typed));
            EXPECT_EQ(Text(Probe::StartPageEdit(d)), c.shown);
            EXPECT_EQ(Probe::WorkingCopy(d).StartPage(), c.startPage);
            // The limited row's first number follows.
            EXPECT_EQ(Text(Probe::FirstPageNumberEdit(d)), std::to_string(c.startPage));
            EXPECT_EQ(Probe::WorkingCopy(d).FirstPageNumber(), c.startPage);
        }
        // Typed key by key: every keystroke is judged, so a cleared box is 999999.
        EditOf(Probe::LastLineEdit(d))->selectAll();
        // The first six keys build 1, 10 and so on up to 100000, all in range. The seventh makes
        // 1000000, one past the top, and the box turns to 1.
        Type(EditOf(Probe::LastLineEdit(d)), "1000000");
        EXPECT_EQ(Text(Probe::LastLineEdit(d)), "1");
        EXPECT_EQ(Probe::WorkingCopy(d).LastLine(), 1);
        // Deleting the only digit leaves an empty box, which is judged at once and becomes 999999.
        Key(EditOf(Probe::LastLineEdit(d)), Qt::Key_Backspace);
        EXPECT_EQ(Text(Probe::LastLineEdit(d)), "999999");
        // The arrows step through the wrap.
        Key(EditOf(Probe::LastPageEdit(d)), Qt::Key_Up);
        // The box held 999999, so one step up gives 1000000, which wraps to 1. The step down after
        // that reaches 0 and wraps back to 999999.
        EXPECT_EQ(Text(Probe::LastPageEdit(d)), "1");
        EXPECT_EQ(Probe::WorkingCopy(d).LastPage(), 1);
        Key(EditOf(Probe::LastPageEdit(d)), Qt::Key_Down);
        EXPECT_EQ(Text(Probe::LastPageEdit(d)), "999999");
        Key(EditOf(Probe::LastPageEdit(d)), Qt::Key_Down);
        EXPECT_EQ(Probe::WorkingCopy(d).LastPage(), 999998);
        // Double clicks: the last boxes to the top, the others to 1.
        for (toolkit::SpinEdit* box :
             {Probe::StartPageEdit(d), Probe::LastPageEdit(d), Probe::FirstPageNumberEdit(d), Probe::StartLineEdit(d),
              Probe::LastLineEdit(d), Probe::FirstLineNumberEdit(d)}) {
            // Starting from 5, which is neither 1 nor 999999, proves that the double click itself
            // set the value.
            Paste(box, "5");
            DoubleClick(box);
            EXPECT_EQ(Text(box), box == Probe::LastPageEdit(d) || box == Probe::LastLineEdit(d) ? "999999" : "1")
                << box->objectName().toStdString();
        }
        EXPECT_EQ(Probe::WorkingCopy(d).FirstLineNumber(), 1);
        EXPECT_EQ(Probe::WorkingCopy(d).LastLine(), 999999);
    });
    EXPECT_FALSE(PrintSettingsDialog::ExecuteStringsPrint(&stored, &lines, printer));
}

TEST_F(PrintSettingsDialogTest, RangeOptionEnablesTheRowAndSetsTheFirstNumber) {
    TStringsPrinter stored;
    WhenShown([&](PrintSettingsDialog& d) {
        // Collects what the page row and the line row have in common, so the same steps run on
        // both. option and firstNumber are functions because they must read the working copy
        // afresh after each click.
        struct Row {
            toolkit::RadioGroup* group;
            QLabel *startLabel, *lastLabel;
            toolkit::SpinEdit *start, *last, *first;
            std::function<TStringsPrinterRangeOption()> option;
            std::function<int32_t()> firstNumber;
        } rows[] = {
            {Probe::PageRangeGroup(d), Probe::StartPageLabel(d), Probe::LastPageLabel(d), Probe::StartPageEdit(d),
             Probe::LastPageEdit(d), Probe::FirstPageNumberEdit(d), [&] { return Probe::WorkingCopy(d).RangeOption(); },
             [&] { return Probe::WorkingCopy(d).FirstPageNumber(); }},
            {Probe::LineRangeGroup(d), Probe::StartLineLabel(d), Probe::LastLineLabel(d), Probe::StartLineEdit(d),
             Probe::LastLineEdit(d), Probe::FirstLineNumberEdit(d),
             [&] { return Probe::WorkingCopy(d).LineRangeOption(); },
             [&] { return Probe::WorkingCopy(d).FirstLineNumber(); }},
        };
        for (Row& r : rows) {
            SCOPED_TRACE(r.group->objectName().toStdString());
            Paste(r.start, "5");  // while whole, the first number stays
            EXPECT_EQ(Text(r.first), "1");
            // Switching to the limited range copies the start value 5 into the first number at
            // once, with no further edit of the start box.
            r.group->Button(1)->click();
            EXPECT_EQ(r.option(), roLimited);
            // The element type is spelled out since labels and spin boxes have no type in common
            // that the compiler would deduce for the list.
            for (QWidget* w : std::initializer_list<QWidget*>{r.startLabel, r.lastLabel, r.start, r.last})
                EXPECT_TRUE(w->isEnabled());
            EXPECT_EQ(Text(r.first), "5");
            EXPECT_EQ(r.firstNumber(), 5);
            Paste(r.start, "8");
            EXPECT_EQ(r.firstNumber(), 8);
            // Going back to the whole range sets the first number to 1 although the start box
            // still holds 8, and turns the labels and boxes of the range off again.
            r.group->Button(0)->click();
            EXPECT_EQ(r.option(), roWhole);
            EXPECT_EQ(Text(r.first), "1");
            EXPECT_EQ(r.firstNumber(), 1);
            for (QWidget* w : std::initializer_list<QWidget*>{r.startLabel, r.lastLabel, r.start, r.last})
                EXPECT_FALSE(w->isEnabled());
        }
    });
    EXPECT_FALSE(PrintSettingsDialog::ExecuteStringsPrint(&stored, &lines, printer));
}

TEST_F(PrintSettingsDialogTest, UserChangesReachTheCopyAndOkHandsThemBack) {
    TStringsPrinter stored;
    // Size 10 is an entry of the list, so one press of Down must give 11, which is checked at the
    // end.
    stored.Font().SetSize(10);
    WhenShown([&](PrintSettingsDialog& d) {
        // Every length box, clamped through its property; the box itself
        // keeps 0..100 once left.
        for (toolkit::SpinEdit* box : {Probe::LeftMarginEdit(d), Probe::RightMarginEdit(d), Probe::TopMarginEdit(d),
                                       Probe::BottomMarginEdit(d), Probe::LineMarginEdit(d), Probe::ColumnSpaceEdit(d)})
            Paste(box, "37");
        // The copy is limited to 100 on the spot, while the box may hold 150 until it loses the
        // focus. The two setFocus calls below make the box gain and then lose it, which corrects
        // its text.
        Paste(Probe::BottomMarginEdit(d), "150");
        EXPECT_EQ(Probe::WorkingCopy(d).MarginBottom(), 100);
        Probe::BottomMarginEdit(d)->setFocus();
        Probe::LeftMarginEdit(d)->setFocus();
        EXPECT_EQ(Text(Probe::BottomMarginEdit(d)), "100");
        // One step up from the pasted 37 makes 38, so the arrow keys must reach the working copy
        // just as pasting does.
        Key(EditOf(Probe::TopMarginEdit(d)), Qt::Key_Up);
        Probe::FontNameCombo(d)->setFocus();
        Key(Probe::FontNameCombo(d), Qt::Key_Down);  // none selected: the first
        // The first Down selected "IPAGothic" and this one moves on to "IPAPGothic", the name
        // expected in the end.
        Key(Probe::FontNameCombo(d), Qt::Key_Down);
        Key(Probe::FontSizeCombo(d), Qt::Key_Down);
        // Button 2 stands for three columns. The following clicks choose values other than the
        // defaults, so that each one must show up in the handed back settings.
        Probe::ColumnsGroup(d)->Button(2)->click();
        Probe::HeaderAlignGroup(d)->Button(1)->click();
        Probe::FooterAlignGroup(d)->Button(3)->click();
        Probe::PageOptionGroup(d)->Button(1)->click();
        Probe::LineNumberCheck(d)->click();
        Probe::WordBreakCheck(d)->click();
        Probe::HeaderEdit(d)->setFocus();
        Type(Probe::HeaderEdit(d), "%p");
        // The header was typed key by key and the footer is inserted in one go, so both ways of
        // changing text are covered.
        Probe::FooterEdit(d)->insert(QString::fromUtf8("頁 %t"));
        Probe::OkButton(d)->click();
    });
    // Only now are the caller's settings looked at: until OK the changes live in the dialog's
    // working copy alone.
    ASSERT_TRUE(PrintSettingsDialog::ExecuteStringsPrint(&stored, &lines, printer));
    EXPECT_EQ(stored.MarginLeft(), 37);
    EXPECT_EQ(stored.MarginRight(), 37);
    EXPECT_EQ(stored.MarginTop(), 38);
    EXPECT_EQ(stored.MarginBottom(), 100);
    EXPECT_EQ(stored.MarginLine(), 37);
    EXPECT_EQ(stored.ColumnSpace(), 37);
    EXPECT_EQ(stored.Font().Name, "IPAPGothic");
    EXPECT_EQ(stored.Font().Size(), 11);
    EXPECT_EQ(stored.ColumnCount(), 3);
    EXPECT_EQ(stored.HeaderAlign(), haLeft);
    EXPECT_EQ(stored.FooterAlign(), haRight);
    EXPECT_EQ(stored.PageOption(), poOdd);
    EXPECT_TRUE(stored.LineNumber());
    EXPECT_FALSE(stored.WordBreak());
    EXPECT_EQ(stored.Header(), "%p");
    EXPECT_EQ(stored.Footer(), Sjis("頁 %t"));
}

TEST_F(PrintSettingsDialogTest, CancelAfterPreviewKeepsTheCallersSettings) {
    TStringsPrinter stored;
    stored.SetMarginLeft(5);
    PrintSettingsDialog dialog(printer);
    auto probe = std::make_unique<ProbePrinter>();
    // The dialog takes ownership of the probe in the next line, so a reference is kept to read its
    // counters. It is valid as long as the dialog holds this copy.
    ProbePrinter& copy = *probe;
    // The replacement must come before Execute, so that the caller's settings are loaded into the
    // probe and the controls edit it.
    Probe::ReplaceWorkingCopy(dialog, std::move(probe));
    WhenShown([&](PrintSettingsDialog& d) {
        Paste(Probe::LeftMarginEdit(d), "20");
        Probe::PreviewButton(d)->click();
        EXPECT_EQ(copy.previews, 1);
        EXPECT_EQ(copy.MarginLeft(), 20);  // the preview sees the edited copy
        EXPECT_TRUE(d.isVisible());
        Probe::CancelButton(d)->click();
    });
    EXPECT_FALSE(dialog.Execute(stored, &lines));
    // The copy held 20 when the preview ran, and cancelling leaves the caller's 5 alone. A preview
    // is no acceptance of the settings.
    EXPECT_EQ(stored.MarginLeft(), 5);
}

TEST_F(PrintSettingsDialogTest, PrintCancelledWhileBuildingPagesStaysOpen) {
    TStringsPrinter stored;
    PrintSettingsDialog dialog(printer);
    auto probe = std::make_unique<ProbePrinter>();
    ProbePrinter& copy = *probe;
    // Set before the dialog runs, so the page build that Print starts ends at once as cancelled.
    copy.cancelPages = true;
    Probe::ReplaceWorkingCopy(dialog, std::move(probe));
    WhenShown([&](PrintSettingsDialog& d) {
        Paste(Probe::LeftMarginEdit(d), "20");
        Probe::PrintButton(d)->click();
        // The count shows that the button did reach Print. With begun still 0 below, the cancel
        // came before any job was opened on the printer.
        EXPECT_EQ(copy.prints, 1);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(printer.begun, 0);
        d.close();  // the close box is Cancel
    });
    EXPECT_FALSE(dialog.Execute(stored, &lines));
    // The edit to 20 is dropped with the dialog, and the caller keeps the default margin of 0.
    EXPECT_EQ(stored.MarginLeft(), 0);
}

TEST_F(PrintSettingsDialogTest, ProgressTakesClicksAndCancelStopsTheBuild) {
    // Print, then Preview: the progress belongs to the settings dialog, is not
    // blocked by it, and its Cancel ends the build with the dialog still open.
    for (const bool print : {true, false}) {
        SCOPED_TRACE(print ? "Print" : "Preview");
        TStringsPrinter stored;
        PrintSettingsDialog dialog(printer);
        int previews = 0;
        // A preview runs its own modal loop and would block the test for good if a cancelled build
        // opened it. The timer keeps firing inside that loop and closes the window.
        QTimer previewGuard;  // a preview that opens anyway is counted and closed
        QObject::connect(&previewGuard, &QTimer::timeout, [&] {
            if (auto* preview = dynamic_cast<PreviewWindow*>(QApplication::activeModalWidget())) {
                ++previews;
                preview->close();
            }
        });
        previewGuard.start(10);
        WhenShown([&](PrintSettingsDialog& d) {
            // This must be queued before the click below, which returns only when the build is
            // over. The timer fires while the build handles events, when the progress window is on
            // screen.
            QTimer::singleShot(0, [&] {
                PrintProgressDialog* progress = ShownProgress();
                // Inside a lambda, ASSERT leaves only the lambda. The test goes on, but the null
                // pointer is not used.
                ASSERT_NE(progress, nullptr);
                EXPECT_EQ(progress->parentWidget(), &d);
                EXPECT_TRUE(TakesUserInput(progress));
                EXPECT_FALSE(TakesUserInput(&d));  // no second Print while this one runs
                ProgressProbe::CancelButton(*progress)->click();
            });
            (print ? Probe::PrintButton(d) : Probe::PreviewButton(d))->click();
            EXPECT_TRUE(d.isVisible());
            // The progress window must be gone once the click returns, with the settings dialog
            // still there to try again.
            EXPECT_EQ(ShownProgress(), nullptr);
        });
        EXPECT_FALSE(dialog.Execute(stored, &lines));
        EXPECT_EQ(previews, 0);
        EXPECT_EQ(printer.begun, 0);
    }
}

TEST_F(PrintSettingsDialogTest, SendingShowsPagesAndCancelDropsTheJob) {
    toolkit::StringList many;
    // A thousand lines are enough to fill more than three sheets, which the test verifies below,
    // so the job is cancelled well before its end.
    for (int i = 0; i < 1000; ++i) many.Add("line " + std::to_string(i));
    std::string label;
    int bar = -1;
    bool reachable = false;
    // Runs from inside the fake printer, in the middle of the job. What it sees is stored in the
    // variables above and compared later, when the total number of sheets is known.
    printer.onNewPage = [&] {
        if (printer.newPages != 2) return;  // the third sheet is about to be drawn
        PrintProgressDialog* progress = ShownProgress();
        ASSERT_NE(progress, nullptr);
        label = toolkit::QStringToSjis(ProgressProbe::CaptionLabel(*progress)->text());
        bar = ProgressProbe::ProgressBar(*progress)->value();
        reachable = TakesUserInput(progress);
        ProgressProbe::CancelButton(*progress)->click();
    };
    TStringsPrinter stored;
    PrintSettingsDialog dialog(printer);
    int sheets = 0;
    WhenShown([&](PrintSettingsDialog& d) {
        Probe::PrintButton(d)->click();
        EXPECT_TRUE(d.isVisible());  // a cancelled print is no finished print
        EXPECT_EQ(ShownProgress(), nullptr);
        // Sheet() is the index of the current sheet counted from zero, hence the + 1. It is read
        // here, right after the cancelled print.
        sheets = printer.sheets.Sheet() + 1;
    });
    EXPECT_FALSE(dialog.Execute(stored, &many));
    TMetaFileList pages;  // the same layout, to know the sheet count
    // This build only counts the sheets. Without the switch it would bring up a progress window of
    // its own.
    stored.ShowProgressDialog = false;
    // The dialog was cancelled, so stored still has the default settings the job was laid out
    // with. The same lines and printer metrics then give the same number of sheets.
    ASSERT_TRUE(stored.CreatePages(many, MetricsOf(printer), pages, "x"));
    const int total = pages.Count();
    // With three sheets or fewer the cancel would fall on the last one, and a job that ignored it
    // could look the same.
    ASSERT_GT(total, 3);
    EXPECT_EQ(label, Sjis("印刷中 (3 / ") + std::to_string(total) + Sjis(" ページ)"));
    // The label names the sheet being drawn, the third, while the bar counts the two finished
    // ones: 100 * 2 / total, rounded. With 10 sheets that would be 20.
    EXPECT_EQ(bar, static_cast<int>(std::lround(200.0 / total)));
    EXPECT_TRUE(reachable);
    // One job was started and then aborted, never ended normally, since ending it would send the
    // sheets already drawn.
    EXPECT_EQ(printer.begun, 1);
    EXPECT_EQ(printer.aborted, 1);
    EXPECT_EQ(printer.ended, 0);
    EXPECT_EQ(sheets, 3);
}

TEST_F(PrintSettingsDialogTest, FinishedPrintClosesWithOk) {
    TStringsPrinter stored;
    WhenShown([&](PrintSettingsDialog& d) {
        Paste(Probe::LeftMarginEdit(d), "20");
        // Nothing clicks OK here. A print that runs to its end closes the dialog as accepted by
        // itself.
        Probe::PrintButton(d)->click();
    });
    EXPECT_TRUE(PrintSettingsDialog::ExecuteStringsPrint(&stored, &lines, printer));
    EXPECT_EQ(printer.begun, 1);
    EXPECT_EQ(printer.ended, 1);
    // The texts drawn on the sheets are joined without separators, so "one" and "two" must both
    // have been printed once and in order.
    EXPECT_EQ(JoinedText(printer.sheets.Items()), "onetwo");
    // The edited margin goes back to the caller just as after OK, so the settings used for the
    // print are kept.
    EXPECT_EQ(stored.MarginLeft(), 20);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PrintSettingsDialogTest, PrintErrorIsShownAndOkStays) {
    printer.usable = false;  // the job cannot start
    TStringsPrinter stored;
    WhenShown([&](PrintSettingsDialog& d) {
        Paste(Probe::RightMarginEdit(d), "9");
        Probe::PrintButton(d)->click();
    });
    // A failed print still ends the dialog as accepted, unlike a cancelled one: the message is
    // shown once and the edited margin is handed back.
    EXPECT_TRUE(PrintSettingsDialog::ExecuteStringsPrint(&stored, &lines, printer));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("no printer"), std::string::npos);
    EXPECT_EQ(stored.MarginRight(), 9);
}

TEST_F(PrintSettingsDialogTest, WithoutLinesThePrinterControlsAreOffAndOkStillHandsBack) {
    TStringsPrinter stored;
    WhenShown([&](PrintSettingsDialog& d) {
        // Without lines there is nothing to print or preview, so everything concerning the printer
        // is off. The layout settings stay usable, as the edit and OK below show.
        for (QWidget* w : std::initializer_list<QWidget*>{Probe::PrinterNameLabel(d), Probe::OrientationLabel(d),
                                                          Probe::PaperSizeLabel(d), Probe::PrinterSetupButton(d),
                                                          Probe::PrintButton(d), Probe::PreviewButton(d)})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        Paste(Probe::TopMarginEdit(d), "7");
        Probe::OkButton(d)->click();
    });
    EXPECT_TRUE(PrintSettingsDialog::ExecuteStringsPrint(&stored, nullptr, printer));
    EXPECT_EQ(stored.MarginTop(), 7);
}

TEST_F(PrintSettingsDialogTest, EnterAndEscapeEndNothing) {
    ProbePrinter stored;
    WhenShown([&](PrintSettingsDialog& d) {
        // One widget of each kind is tried, as each may treat these keys in its own way: spin
        // boxes, a line edit, a combo box, push buttons, a check box and a radio button.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 EditOf(Probe::LeftMarginEdit(d)), EditOf(Probe::StartPageEdit(d)), Probe::HeaderEdit(d),
                 Probe::FontNameCombo(d), Probe::PrintButton(d), Probe::OkButton(d), Probe::LineNumberCheck(d),
                 Probe::ColumnsGroup(d)->Button(0)}) {
            w->setFocus();
            // The usual handling in a Qt dialog would let Enter press a button and Escape reject
            // the dialog. Either would close it or start a print, and edits would be accepted or
            // lost by accident.
            for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) Key(w, key);
            EXPECT_TRUE(d.isVisible()) << w->objectName().toStdString();
        }
        // The Print button was among the widgets with the focus, so this shows that Enter did not
        // press it either.
        EXPECT_EQ(printer.begun, 0);
        Probe::CancelButton(d)->click();
    });
    EXPECT_FALSE(PrintSettingsDialog::ExecuteStringsPrint(&stored, &lines, printer));
}

TEST_F(PrintSettingsDialogTest, TabOrder) {
    TStringsPrinter stored;
    // Tab passes over disabled widgets. Both ranges are limited so that the start and last boxes
    // are enabled and take their places in the order.
    stored.SetRangeOption(roLimited);
    stored.SetLineRangeOption(roLimited);
    std::vector<std::string> visited;
    WhenShown([&](PrintSettingsDialog& d) {
        // Only named direct children of the dialog count as controls. The parts inside them, such
        // as a spin box's line edit or a group's radio buttons, are left out.
        const std::set<QString> controls = [&] {
            std::set<QString> names;
            for (QWidget* w : d.findChildren<QWidget*>())
                if (w->parentWidget() == &d && !w->objectName().isEmpty()) names.insert(w->objectName());
            return names;
        }();
        Probe::PrinterSetupButton(d)->setFocus();
        // There are 30 controls in the ring. The extra round shows that Tab leads from the last
        // one back to the printer setup button.
        for (int i = 0; i < 31; ++i) {
            // The focus is often on an inner part, so the search climbs the parents to the control
            // that holds it. A "?" is noted when there is none, which fails the comparison without
            // crashing.
            QWidget* w = d.focusWidget();
            while (w && !controls.count(w->objectName())) w = w->parentWidget();
            visited.push_back(w ? w->objectName().toStdString() : "?");
            // The focus widget is asked for again, as w may now be the outer control and not the
            // part that takes the keys.
            Key(d.focusWidget(), Qt::Key_Tab);
        }
    });
    EXPECT_FALSE(PrintSettingsDialog::ExecuteStringsPrint(&stored, &lines, printer));
    const std::vector<std::string> expected = {
        "printerSetupButton", "fontNameCombo",    "fontSizeCombo",       "leftMarginEdit",      "rightMarginEdit",
        "topMarginEdit",      "bottomMarginEdit", "columnsGroup",        "columnSpaceEdit",     "lineNumberCheck",
        "headerAlignGroup",   "headerEdit",       "footerAlignGroup",    "footerEdit",          "printButton",
        "previewButton",      "okButton",         "cancelButton",        "helpButton",          "pageOptionGroup",
        "pageRangeGroup",     "startPageEdit",    "lastPageEdit",        "firstPageNumberEdit", "lineRangeGroup",
        "startLineEdit",      "lastLineEdit",     "firstLineNumberEdit", "lineMarginEdit",      "wordBreakCheck",
        "printerSetupButton"};
    EXPECT_EQ(visited, expected);
}

TEST_F(PrintSettingsDialogTest, HelpAndPrinterSetting) {
    // The application name is global and serves as the caption of the help box. It is saved here
    // and put back before the first ASSERT, which could otherwise leave the test early with the
    // changed name.
    const QString oldName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QString::fromUtf8("QIBビューワ"));
    int setups = 0;
    // Stands for the system's printer setup. It changes the printer and then reports a cancel, so
    // the checks below tell whether the labels are read again whatever the result.
    printer.setup = [&] {
        ++setups;
        printer.landscape = true;
        printer.names = {"Other"};
        return false;  // cancelled: the labels are refreshed all the same
    };
    TStringsPrinter stored;
    WhenShown([&](PrintSettingsDialog& d) {
        Probe::HelpButton(d)->click();
        Probe::PrinterSetupButton(d)->click();
        EXPECT_EQ(setups, 1);
        EXPECT_EQ(Text(Probe::PrinterNameLabel(d)), "Other");
        EXPECT_EQ(Text(Probe::OrientationLabel(d)), "poLandscape");
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_FALSE(PrintSettingsDialog::ExecuteStringsPrint(&stored, &lines, printer));
    QCoreApplication::setApplicationName(oldName);
    // The only box is the one from the help button, so printer setup showed none.
    ASSERT_EQ(boxes.size(), 1u);
    // The part before "|" is the caption and the rest is the help text, with CRLF line ends. Case
    // matters in the keywords: %f is the file name with its path and %F the name without it.
    EXPECT_EQ(boxes[0], Sjis("QIBビューワ|Header, Footer に利用出来るキーワードは以下の通りです。\r\n\r\n"
                             "%p  ページ番号\r\n%f  ファイル名パス付き\r\n%F  ファイル名パス無し\r\n"
                             "%y  年\r\n%m  月\r\n%d  日\r\n%t  時間"));
}
