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
#include "print_test_support.h"
#include "printer_setup.h"
#include "progress_dialog.h"
#include "qt_text.h"
#include "radio_group.h"
#include "sjis_unicode.h"
#include "spin_edit.h"
#include "strings_printer.h"

namespace {

std::string Sjis(const char* utf8) { return toolkit::SjisFromUtf8(utf8); }
std::string Text(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) return toolkit::QStringToSjis(l->text());
    if (auto* s = dynamic_cast<const toolkit::SpinEdit*>(w)) return toolkit::QStringToSjis(s->Text());
    return {};
}
QLineEdit* EditOf(toolkit::SpinEdit* box) { return box->findChild<QLineEdit*>(); }

void Key(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}
// Types the text one key at a time over the current selection.
void Type(QWidget* w, const QString& text) {
    for (const QChar c : text) Key(w, c.toUpper().unicode(), QString(c));
}
// Replaces the box's text at once, as pasting does.
void Paste(toolkit::SpinEdit* box, const QString& text) {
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
void WhenShown(std::function<void(TFormStringsPrint&)> steps, int tries = 50) {
    QTimer::singleShot(tries == 50 ? 0 : 20, [steps, tries] {
        auto* dialog = dynamic_cast<TFormStringsPrint*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (tries > 0)
                WhenShown(steps, tries - 1);
            else
                ADD_FAILURE() << "no modal dialog";
            return;
        }
        dialog->activateWindow();
        QApplication::processEvents();
        steps(*dialog);
        if (dialog->isVisible()) dialog->reject();
    });
}

// The progress window on screen, if any.
TFormStrProgress* ShownProgress() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* progress = dynamic_cast<TFormStrProgress*>(w); progress && progress->isVisible()) return progress;
    return nullptr;
}

// Whether a user's click can reach the window: while a modal window runs, Qt
// takes every input from windows outside it. (QTest's clicks and click()
// pass anyway, so they cannot show this.)
bool TakesUserInput(QWidget* window) {
    QWidget* modal = QApplication::activeModalWidget();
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
        if (cancelPages) return false;
        return TStringsPrinter::CreatePages(lines, metrics, pages, caption);
    }
    bool Preview(const toolkit::StringList&, toolkit::PrinterDevice&) override { return ++previews, true; }
    bool Print(const toolkit::StringList& lines, toolkit::PrinterDevice& printer) override {
        ++prints;
        return TStringsPrinter::Print(lines, printer);
    }
};

class PrintSettingsDialog : public ::testing::Test {
protected:
    PrintSettingsDialog() {
        printer.papers = {{Sjis("A4 (ドライバ)"), 2100, 2970, 9}};
        lines.Add("one");
        lines.Add("two");
    }
    FakePrinter printer;
    toolkit::ScopedPrinterFontsOverride fonts{[] {
        return std::vector<std::string>{"@IPAGothic", "IPAGothic", "IPAPGothic", Sjis("ＭＳ ゴシック")};
    }};
    std::vector<std::string> boxes;  // captions and texts of the message boxes shown
    toolkit::ScopedMessageBoxHook hook{[this](toolkit::MessageKind, const std::string& caption,
                                              const std::string& text) { boxes.push_back(caption + "|" + text); }};
    toolkit::StringList lines;
};

}  // namespace

TEST_F(PrintSettingsDialog, NoPrinterIsTheSilentAbort) {
    EXPECT_THROW(TFormStringsPrint::ExecuteStringsPrint(nullptr, &lines, printer), toolkit::Abort);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(PrintSettingsDialog, FillsTheControlsOnShow) {
    struct Case {
        const char* name;
        std::function<void(TStringsPrinter&)> stored;
        std::function<void(TFormStringsPrint&)> shown;
        std::function<void(const TStringsPrinter&)> handedBack;
    };
    const Case cases[] = {
        {"fresh printer", [](TStringsPrinter&) {},
         [](TFormStringsPrint& d) {
             // Printer names without the vertical variants; no "ＭＳ Ｐゴシック" offered.
             QStringList items;
             for (int i = 0; i < d.ComboBox1->count(); ++i) items << d.ComboBox1->itemText(i);
             EXPECT_EQ(items, QStringList({"IPAGothic", "IPAPGothic", QString::fromUtf8("ＭＳ ゴシック")}));
             EXPECT_EQ(d.ComboBox1->currentIndex(), -1);
             EXPECT_EQ(d.ComboBox2->count(), 25);
             EXPECT_EQ(d.ComboBox2->itemText(0), "6");
             EXPECT_EQ(d.ComboBox2->itemText(24), "30");
             EXPECT_EQ(d.ComboBox2->currentText(), "9");
             EXPECT_EQ(Text(d.Label5), "Fake");
             EXPECT_EQ(Text(d.Label6), "poPortrait");
             EXPECT_EQ(Text(d.Label12), Sjis("A4 (ドライバ)"));
             EXPECT_EQ(Text(d.SpinEdit5), "4");
             EXPECT_TRUE(d.CheckBox2->isChecked());
             EXPECT_EQ(Text(d.SpinEdit7), "999999");
             EXPECT_EQ(Text(d.SpinEdit10), "999999");  // LastLine 0 is no range value
             EXPECT_FALSE(d.SpinEdit6->isEnabled());
             EXPECT_FALSE(d.Label22->isEnabled());
         },
         [](const TStringsPrinter& p) {
             EXPECT_EQ(p.Font().Name, Sjis("ＭＳ Ｐゴシック"));
             EXPECT_EQ(p.LastLine(), 999999);
         }},
        {"font matched ignoring case, chosen from code without an event",
         [](TStringsPrinter& p) {
             p.Font().Name = "ipapgothic";
             p.Font().SetSize(32);
         },
         [](TFormStringsPrint& d) {
             EXPECT_EQ(d.ComboBox1->currentText(), "IPAPGothic");
             EXPECT_EQ(d.ComboBox2->currentIndex(), -1);
         },
         [](const TStringsPrinter& p) {
             EXPECT_EQ(p.Font().Name, "ipapgothic");
             EXPECT_EQ(p.Font().Size(), 32);
         }},
        {"first page 7 kept over a limited range from 3",
         [](TStringsPrinter& p) {
             p.SetRangeOption(roLimited);
             p.SetStartPage(3);
             p.SetLastPage(9);
             p.SetFirstPageNumber(7);
         },
         [](TFormStringsPrint& d) {
             EXPECT_EQ(d.RadioGroup5->ItemIndex(), 1);
             EXPECT_EQ(Text(d.SpinEdit6), "3");
             EXPECT_EQ(Text(d.SpinEdit7), "9");
             EXPECT_EQ(Text(d.SpinEdit8), "7");
             EXPECT_TRUE(d.SpinEdit6->isEnabled() && d.SpinEdit7->isEnabled());
             EXPECT_TRUE(d.Label18->isEnabled() && d.Label19->isEnabled());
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
         [](TFormStringsPrint& d) {
             EXPECT_EQ(d.RadioGroup6->ItemIndex(), 1);
             EXPECT_EQ(Text(d.SpinEdit9), "5");
             EXPECT_EQ(Text(d.SpinEdit10), "20");
             EXPECT_EQ(Text(d.SpinEdit11), "2");
             EXPECT_TRUE(d.SpinEdit9->isEnabled() && d.SpinEdit10->isEnabled());
             EXPECT_TRUE(d.Label21->isEnabled() && d.Label22->isEnabled());
             EXPECT_EQ(d.RadioGroup1->ItemIndex(), 1);
             EXPECT_EQ(Text(d.SpinEdit1) + Text(d.SpinEdit2) + Text(d.SpinEdit3) + Text(d.SpinEdit4), "11121314");
             EXPECT_EQ(Text(d.SpinEdit12) + Text(d.SpinEdit5), "20");
             EXPECT_TRUE(d.CheckBox1->isChecked());
             EXPECT_FALSE(d.CheckBox2->isChecked());
             EXPECT_EQ(d.RadioGroup2->ItemIndex(), 3);
             EXPECT_EQ(toolkit::QStringToSjis(d.Edit1->text()), Sjis("見出し %p"));
             EXPECT_EQ(d.RadioGroup3->ItemIndex(), 2);
             EXPECT_EQ(d.RadioGroup4->ItemIndex(), 2);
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
        TStringsPrinter stored;
        c.stored(stored);
        WhenShown([&](TFormStringsPrint& d) {
            c.shown(d);
            d.Button1->click();
        });
        ASSERT_TRUE(TFormStringsPrint::ExecuteStringsPrint(&stored, &lines, printer));
        c.handedBack(stored);
    }
}

TEST_F(PrintSettingsDialog, FallbacksWithoutAPrinter) {
    printer.usable = false;
    toolkit::ScopedPrinterFontsOverride noFonts{
        []() -> std::vector<std::string> { throw toolkit::PrinterError("no printer"); }};
    TStringsPrinter stored;
    WhenShown([&](TFormStringsPrint& d) {
        std::vector<std::string> items;
        for (int i = 0; i < d.ComboBox1->count(); ++i)
            items.push_back(toolkit::QStringToSjis(d.ComboBox1->itemText(i)));
        EXPECT_EQ(items, toolkit::ScreenFontNames());
        EXPECT_FALSE(items.empty());
        EXPECT_EQ(Text(d.Label5), Sjis("不明"));
        EXPECT_EQ(Text(d.Label6), "poPortrait");
        EXPECT_EQ(Text(d.Label12), "DMPAPER_A4");
    });
    EXPECT_FALSE(TFormStringsPrint::ExecuteStringsPrint(&stored, &lines, printer));
}

TEST_F(PrintSettingsDialog, RangeBoxesWrapAround) {
    struct Case {
        const char* typed;
        const char* shown;
        int32_t startPage;
    } cases[] = {
        {"0", "999999", 999999}, {"-3", "999999", 999999}, {"-", "999999", 999999}, {"1.5", "999999", 999999},
        {"1000000", "1", 1},     {"42", "42", 42},         {"+7", "+7", 7},         {"999999", "999999", 999999},
    };
    TStringsPrinter stored;
    stored.SetRangeOption(roLimited);
    stored.SetLineRangeOption(roLimited);
    WhenShown([&](TFormStringsPrint& d) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            Paste(d.SpinEdit6, QString::fromLatin1(c.typed));
            EXPECT_EQ(Text(d.SpinEdit6), c.shown);
            EXPECT_EQ(d.StringsPrinter1->StartPage(), c.startPage);
            EXPECT_EQ(Text(d.SpinEdit8), std::to_string(c.startPage));  // the limited row's first number follows
            EXPECT_EQ(d.StringsPrinter1->FirstPageNumber(), c.startPage);
        }
        // Typed key by key: every keystroke is judged, so a cleared box is 999999.
        EditOf(d.SpinEdit10)->selectAll();
        Type(EditOf(d.SpinEdit10), "1000000");
        EXPECT_EQ(Text(d.SpinEdit10), "1");
        EXPECT_EQ(d.StringsPrinter1->LastLine(), 1);
        Key(EditOf(d.SpinEdit10), Qt::Key_Backspace);
        EXPECT_EQ(Text(d.SpinEdit10), "999999");
        // The arrows step through the wrap.
        Key(EditOf(d.SpinEdit7), Qt::Key_Up);
        EXPECT_EQ(Text(d.SpinEdit7), "1");
        EXPECT_EQ(d.StringsPrinter1->LastPage(), 1);
        Key(EditOf(d.SpinEdit7), Qt::Key_Down);
        EXPECT_EQ(Text(d.SpinEdit7), "999999");
        Key(EditOf(d.SpinEdit7), Qt::Key_Down);
        EXPECT_EQ(d.StringsPrinter1->LastPage(), 999998);
        // Double clicks: the last boxes to the top, the others to 1.
        for (toolkit::SpinEdit* box :
             {d.SpinEdit6, d.SpinEdit7, d.SpinEdit8, d.SpinEdit9, d.SpinEdit10, d.SpinEdit11}) {
            Paste(box, "5");
            DoubleClick(box);
            EXPECT_EQ(Text(box), box == d.SpinEdit7 || box == d.SpinEdit10 ? "999999" : "1")
                << box->objectName().toStdString();
        }
        EXPECT_EQ(d.StringsPrinter1->FirstLineNumber(), 1);
        EXPECT_EQ(d.StringsPrinter1->LastLine(), 999999);
    });
    EXPECT_FALSE(TFormStringsPrint::ExecuteStringsPrint(&stored, &lines, printer));
}

TEST_F(PrintSettingsDialog, RangeOptionEnablesTheRowAndSetsTheFirstNumber) {
    TStringsPrinter stored;
    WhenShown([&](TFormStringsPrint& d) {
        struct Row {
            toolkit::RadioGroup* group;
            QLabel *startLabel, *lastLabel;
            toolkit::SpinEdit *start, *last, *first;
            std::function<TStringsPrinterRangeOption()> option;
            std::function<int32_t()> firstNumber;
        } rows[] = {
            {d.RadioGroup5, d.Label18, d.Label19, d.SpinEdit6, d.SpinEdit7, d.SpinEdit8,
             [&] { return d.StringsPrinter1->RangeOption(); }, [&] { return d.StringsPrinter1->FirstPageNumber(); }},
            {d.RadioGroup6, d.Label21, d.Label22, d.SpinEdit9, d.SpinEdit10, d.SpinEdit11,
             [&] { return d.StringsPrinter1->LineRangeOption(); },
             [&] { return d.StringsPrinter1->FirstLineNumber(); }},
        };
        for (Row& r : rows) {
            SCOPED_TRACE(r.group->objectName().toStdString());
            Paste(r.start, "5");  // while whole, the first number stays
            EXPECT_EQ(Text(r.first), "1");
            r.group->Button(1)->click();
            EXPECT_EQ(r.option(), roLimited);
            for (QWidget* w : std::initializer_list<QWidget*>{r.startLabel, r.lastLabel, r.start, r.last})
                EXPECT_TRUE(w->isEnabled());
            EXPECT_EQ(Text(r.first), "5");
            EXPECT_EQ(r.firstNumber(), 5);
            Paste(r.start, "8");
            EXPECT_EQ(r.firstNumber(), 8);
            r.group->Button(0)->click();
            EXPECT_EQ(r.option(), roWhole);
            EXPECT_EQ(Text(r.first), "1");
            EXPECT_EQ(r.firstNumber(), 1);
            for (QWidget* w : std::initializer_list<QWidget*>{r.startLabel, r.lastLabel, r.start, r.last})
                EXPECT_FALSE(w->isEnabled());
        }
    });
    EXPECT_FALSE(TFormStringsPrint::ExecuteStringsPrint(&stored, &lines, printer));
}

TEST_F(PrintSettingsDialog, UserChangesReachTheCopyAndOkHandsThemBack) {
    TStringsPrinter stored;
    stored.Font().SetSize(10);
    WhenShown([&](TFormStringsPrint& d) {
        // Every length box, clamped through its property; the box itself
        // keeps 0..100 once left.
        for (toolkit::SpinEdit* box : {d.SpinEdit1, d.SpinEdit2, d.SpinEdit3, d.SpinEdit4, d.SpinEdit12, d.SpinEdit5})
            Paste(box, "37");
        Paste(d.SpinEdit4, "150");
        EXPECT_EQ(d.StringsPrinter1->MarginBottom(), 100);
        d.SpinEdit4->setFocus();
        d.SpinEdit1->setFocus();
        EXPECT_EQ(Text(d.SpinEdit4), "100");
        Key(EditOf(d.SpinEdit3), Qt::Key_Up);
        d.ComboBox1->setFocus();
        Key(d.ComboBox1, Qt::Key_Down);  // none selected: the first
        Key(d.ComboBox1, Qt::Key_Down);
        Key(d.ComboBox2, Qt::Key_Down);
        d.RadioGroup1->Button(2)->click();
        d.RadioGroup2->Button(1)->click();
        d.RadioGroup3->Button(3)->click();
        d.RadioGroup4->Button(1)->click();
        d.CheckBox1->click();
        d.CheckBox2->click();
        d.Edit1->setFocus();
        Type(d.Edit1, "%p");
        d.Edit2->insert(QString::fromUtf8("頁 %t"));
        d.Button1->click();
    });
    ASSERT_TRUE(TFormStringsPrint::ExecuteStringsPrint(&stored, &lines, printer));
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

TEST_F(PrintSettingsDialog, CancelAfterPreviewKeepsTheCallersSettings) {
    TStringsPrinter stored;
    stored.SetMarginLeft(5);
    TFormStringsPrint dialog(printer);
    auto probe = std::make_unique<ProbePrinter>();
    ProbePrinter& copy = *probe;
    dialog.StringsPrinter1 = std::move(probe);
    WhenShown([&](TFormStringsPrint& d) {
        Paste(d.SpinEdit1, "20");
        d.Button6->click();
        EXPECT_EQ(copy.previews, 1);
        EXPECT_EQ(copy.MarginLeft(), 20);  // the preview sees the edited copy
        EXPECT_TRUE(d.isVisible());
        d.Button2->click();
    });
    EXPECT_FALSE(dialog.Execute(stored, &lines));
    EXPECT_EQ(stored.MarginLeft(), 5);
}

TEST_F(PrintSettingsDialog, PrintCancelledWhileBuildingPagesStaysOpen) {
    TStringsPrinter stored;
    TFormStringsPrint dialog(printer);
    auto probe = std::make_unique<ProbePrinter>();
    ProbePrinter& copy = *probe;
    copy.cancelPages = true;
    dialog.StringsPrinter1 = std::move(probe);
    WhenShown([&](TFormStringsPrint& d) {
        Paste(d.SpinEdit1, "20");
        d.Button5->click();
        EXPECT_EQ(copy.prints, 1);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(printer.begun, 0);
        d.close();  // the close box is Cancel
    });
    EXPECT_FALSE(dialog.Execute(stored, &lines));
    EXPECT_EQ(stored.MarginLeft(), 0);
}

TEST_F(PrintSettingsDialog, ProgressTakesClicksAndCancelStopsTheBuild) {
    // Print, then Preview: the progress belongs to the settings dialog, is not
    // blocked by it, and its Cancel ends the build with the dialog still open.
    for (const bool print : {true, false}) {
        SCOPED_TRACE(print ? "Print" : "Preview");
        TStringsPrinter stored;
        TFormStringsPrint dialog(printer);
        int previews = 0;
        QTimer previewGuard;  // a preview that opens anyway is counted and closed
        QObject::connect(&previewGuard, &QTimer::timeout, [&] {
            if (auto* preview = dynamic_cast<TFormStrPreview*>(QApplication::activeModalWidget())) {
                ++previews;
                preview->close();
            }
        });
        previewGuard.start(10);
        WhenShown([&](TFormStringsPrint& d) {
            QTimer::singleShot(0, [&] {
                TFormStrProgress* progress = ShownProgress();
                ASSERT_NE(progress, nullptr);
                EXPECT_EQ(progress->parentWidget(), &d);
                EXPECT_TRUE(TakesUserInput(progress));
                EXPECT_FALSE(TakesUserInput(&d));  // no second Print while this one runs
                progress->Button1->click();
            });
            (print ? d.Button5 : d.Button6)->click();
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(ShownProgress(), nullptr);
        });
        EXPECT_FALSE(dialog.Execute(stored, &lines));
        EXPECT_EQ(previews, 0);
        EXPECT_EQ(printer.begun, 0);
    }
}

TEST_F(PrintSettingsDialog, SendingShowsPagesAndCancelDropsTheJob) {
    toolkit::StringList many;
    for (int i = 0; i < 1000; ++i) many.Add("line " + std::to_string(i));
    std::string label;
    int bar = -1;
    bool reachable = false;
    printer.onNewPage = [&] {
        if (printer.newPages != 2) return;  // the third sheet is about to be drawn
        TFormStrProgress* progress = ShownProgress();
        ASSERT_NE(progress, nullptr);
        label = toolkit::QStringToSjis(progress->Label1->text());
        bar = progress->ProgressBar1->value();
        reachable = TakesUserInput(progress);
        progress->Button1->click();
    };
    TStringsPrinter stored;
    TFormStringsPrint dialog(printer);
    int sheets = 0;
    WhenShown([&](TFormStringsPrint& d) {
        d.Button5->click();
        EXPECT_TRUE(d.isVisible());  // a cancelled print is no finished print
        EXPECT_EQ(ShownProgress(), nullptr);
        sheets = printer.sheets.Sheet() + 1;
    });
    EXPECT_FALSE(dialog.Execute(stored, &many));
    TMetaFileList pages;  // the same layout, to know the sheet count
    stored.ShowProgressDialog = false;
    ASSERT_TRUE(stored.CreatePages(many, MetricsOf(printer), pages, "x"));
    const int total = pages.Count();
    ASSERT_GT(total, 3);
    EXPECT_EQ(label, Sjis("印刷中 (3 / ") + std::to_string(total) + Sjis(" ページ)"));
    EXPECT_EQ(bar, static_cast<int>(std::lround(200.0 / total)));
    EXPECT_TRUE(reachable);
    EXPECT_EQ(printer.begun, 1);
    EXPECT_EQ(printer.aborted, 1);
    EXPECT_EQ(printer.ended, 0);
    EXPECT_EQ(sheets, 3);
}

TEST_F(PrintSettingsDialog, FinishedPrintClosesWithOk) {
    TStringsPrinter stored;
    WhenShown([&](TFormStringsPrint& d) {
        Paste(d.SpinEdit1, "20");
        d.Button5->click();
    });
    EXPECT_TRUE(TFormStringsPrint::ExecuteStringsPrint(&stored, &lines, printer));
    EXPECT_EQ(printer.begun, 1);
    EXPECT_EQ(printer.ended, 1);
    EXPECT_EQ(JoinedText(printer.sheets.Items()), "onetwo");
    EXPECT_EQ(stored.MarginLeft(), 20);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PrintSettingsDialog, PrintErrorIsShownAndOkStays) {
    printer.usable = false;  // the job cannot start
    TStringsPrinter stored;
    WhenShown([&](TFormStringsPrint& d) {
        Paste(d.SpinEdit2, "9");
        d.Button5->click();
    });
    EXPECT_TRUE(TFormStringsPrint::ExecuteStringsPrint(&stored, &lines, printer));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("no printer"), std::string::npos);
    EXPECT_EQ(stored.MarginRight(), 9);
}

TEST_F(PrintSettingsDialog, WithoutLinesThePrinterControlsAreOffAndOkStillHandsBack) {
    TStringsPrinter stored;
    WhenShown([&](TFormStringsPrint& d) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{d.Label5, d.Label6, d.Label12, d.Button4, d.Button5, d.Button6})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        Paste(d.SpinEdit3, "7");
        d.Button1->click();
    });
    EXPECT_TRUE(TFormStringsPrint::ExecuteStringsPrint(&stored, nullptr, printer));
    EXPECT_EQ(stored.MarginTop(), 7);
}

TEST_F(PrintSettingsDialog, EnterAndEscapeEndNothing) {
    ProbePrinter stored;
    WhenShown([&](TFormStringsPrint& d) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{EditOf(d.SpinEdit1), EditOf(d.SpinEdit6), d.Edit1, d.ComboBox1, d.Button5,
                                             d.Button1, d.CheckBox1, d.RadioGroup1->Button(0)}) {
            w->setFocus();
            for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) Key(w, key);
            EXPECT_TRUE(d.isVisible()) << w->objectName().toStdString();
        }
        EXPECT_EQ(printer.begun, 0);
        d.Button2->click();
    });
    EXPECT_FALSE(TFormStringsPrint::ExecuteStringsPrint(&stored, &lines, printer));
}

TEST_F(PrintSettingsDialog, TabOrder) {
    TStringsPrinter stored;
    stored.SetRangeOption(roLimited);
    stored.SetLineRangeOption(roLimited);
    std::vector<std::string> visited;
    WhenShown([&](TFormStringsPrint& d) {
        const std::set<QString> controls = [&] {
            std::set<QString> names;
            for (QWidget* w : d.findChildren<QWidget*>())
                if (w->parentWidget() == &d && !w->objectName().isEmpty()) names.insert(w->objectName());
            return names;
        }();
        d.Button4->setFocus();
        for (int i = 0; i < 31; ++i) {
            QWidget* w = d.focusWidget();
            while (w && !controls.count(w->objectName())) w = w->parentWidget();
            visited.push_back(w ? w->objectName().toStdString() : "?");
            Key(d.focusWidget(), Qt::Key_Tab);
        }
    });
    EXPECT_FALSE(TFormStringsPrint::ExecuteStringsPrint(&stored, &lines, printer));
    const std::vector<std::string> expected = {
        "Button4",     "ComboBox1", "ComboBox2", "SpinEdit1",   "SpinEdit2", "SpinEdit3",   "SpinEdit4",
        "RadioGroup1", "SpinEdit5", "CheckBox1", "RadioGroup2", "Edit1",     "RadioGroup3", "Edit2",
        "Button5",     "Button6",   "Button1",   "Button2",     "Button3",   "RadioGroup4", "RadioGroup5",
        "SpinEdit6",   "SpinEdit7", "SpinEdit8", "RadioGroup6", "SpinEdit9", "SpinEdit10",  "SpinEdit11",
        "SpinEdit12",  "CheckBox2", "Button4"};
    EXPECT_EQ(visited, expected);
}

TEST_F(PrintSettingsDialog, HelpAndPrinterSetting) {
    const QString oldName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QString::fromUtf8("QIBビューワ"));
    int setups = 0;
    toolkit::ScopedPrinterSetupHook setup([&] {
        ++setups;
        printer.landscape = true;
        printer.names = {"Other"};
        return false;  // cancelled: the labels are refreshed all the same
    });
    TStringsPrinter stored;
    WhenShown([&](TFormStringsPrint& d) {
        d.Button3->click();
        d.Button4->click();
        EXPECT_EQ(setups, 1);
        EXPECT_EQ(Text(d.Label5), "Other");
        EXPECT_EQ(Text(d.Label6), "poLandscape");
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_FALSE(TFormStringsPrint::ExecuteStringsPrint(&stored, &lines, printer));
    QCoreApplication::setApplicationName(oldName);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], Sjis("QIBビューワ|Header, Footer に利用出来るキーワードは以下の通りです。\r\n\r\n"
                             "%p  ページ番号\r\n%f  ファイル名パス付き\r\n%F  ファイル名パス無し\r\n"
                             "%y  年\r\n%m  月\r\n%d  日\r\n%t  時間"));
}
