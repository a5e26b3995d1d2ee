// Printing to PDF files: the printer a desktop without a queue has, and the
// one chosen in the printer setup. Every print asks for its file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTimer>
#include <fstream>
#include <functional>

#include "app_printer.h"
#include "message_box.h"
#include "paper_info.h"
#include "pdf_file_name.h"
#include "print_settings_dialog.h"
#include "print_settings_dialog_probe.h"
#include "print_test_support.h"
#include "qt_text.h"
#include "save_file_dialog.h"
#include "sjis_unicode.h"
#include "strings_printer.h"
#include "temp_folder.h"

namespace {

using Probe = PrintSettingsDialogProbe;

// The literals are UTF-8 while the printing code keeps its strings in Shift-JIS, so expected
// values are converted before they are compared.
std::string Sjis(const char* utf8) { return toolkit::SjisFromUtf8(utf8); }
QString U(const char* utf8) { return QString::fromUtf8(utf8); }
std::string LabelText(const QLabel* label) { return toolkit::QStringToSjis(label->text()); }

// Runs the steps on the settings dialog once it is shown; cancels it after.
void WhenShown(std::function<void(PrintSettingsDialog&)> steps) {
    // Call this before the code that opens the dialog: the timer fires once the modal loop handles
    // events. The steps are captured by copy because this function has returned by then.
    QTimer::singleShot(0, [steps] {
        // The cast gives null when no modal widget is up or when it is another kind, which is
        // reported as a failure instead of being dereferenced.
        auto* dialog = dynamic_cast<PrintSettingsDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no modal dialog";
            return;
        }
        steps(*dialog);
        // A dialog left open by the steps would keep its modal loop, and so the test, running for
        // good. After a successful print it is already hidden.
        if (dialog->isVisible()) dialog->reject();
    });
}

std::string FileText(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as written. A file that cannot be opened gives an empty string,
    // not an error.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

QString PdfText(const std::filesystem::path& pdf) {
    QProcess text;
    // The "-" sends the text to standard output. Where the tool is not installed the output is
    // empty, so callers must take an empty result as "not checked".
    text.start("pdftotext", {QString::fromStdString(pdf.string()), "-"});
    text.waitForFinished();
    return QString::fromUtf8(text.readAllStandardOutput());
}

// The dialog's printing parts, with the save dialog answered by the test.
class PdfPrinting : public ::testing::Test {
protected:
    PdfPrinting() {
        lines.Add("one");
        lines.Add(Sjis("二行目"));
        // The slash is legal in a title but not in a file name, so the two can be told apart in
        // the checks.
        stored.DocumentName = Sjis("会議/議事録");
    }
    std::vector<std::string> boxes;
    // Stands in for the real message box, which would wait for a user. The vector is declared
    // before the hook and so outlives it.
    toolkit::ScopedMessageBoxHook hook{[this](toolkit::MessageKind, const std::string&, const std::string& text) {
        boxes.push_back(text);
    }};
    std::vector<toolkit::SaveFileRequest> asked;
    QString answer;  // the save dialog's answer; empty is Cancel
    // The answer is read when the dialog is asked for, so a test may set it at any time before the
    // print. Each request is kept for checking the caption, filter, name and folder.
    toolkit::ScopedSaveFileDialogHook save{[this](const toolkit::SaveFileRequest& request) {
        asked.push_back(request);
        return answer;
    }};
    toolkit::StringList lines;
    TStringsPrinter stored;
    TempFolder folder{"pdf_output"};
};

}  // namespace

TEST(PdfFileName, SafeNamesFromTheDocumentName) {
    // 100 characters of 3 bytes make 300 bytes of UTF-8, well over what a file name keeps here.
    const std::string longName = [] {
        std::string s;
        for (int i = 0; i < 100; ++i) s += "あ";
        return s;
    }();
    const std::string half = longName.substr(0, 150);  // 50 characters of 3 bytes each
    // Slashes and backslashes turn into underscores, a run of blanks and control characters into
    // one space, and leading dots and outer blanks are dropped. A name with nothing left gets the
    // default one, and an existing suffix counts in capitals too, so "report.PDF" is not doubled.
    struct Case {
        std::string name;  // UTF-8
        std::string file;
    } cases[] = {
        {"会議の件", "会議の件.pdf"},
        {"a/b\\c", "a_b_c.pdf"},
        {"..hidden", "hidden.pdf"},
        {" \tRe:\r\n  x\x01y ", "Re: x y.pdf"},
        {"", "印刷.pdf"},
        {" . . ", "印刷.pdf"},
        {"report.PDF", "report.PDF"},
        {longName, half + ".pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PdfFileNameFor(toolkit::SjisFromUtf8(c.name)).toStdString(), c.file) << c.name;
}

TEST(PdfFileName, AddsTheSuffixToANameTypedWithoutOne) {
    // A typed suffix must not be added twice, so both spellings lead to the same path.
    for (const char* typed : {"/tmp/out", "/tmp/out.pdf"}) {
        toolkit::ScopedSaveFileDialogHook save([typed](const toolkit::SaveFileRequest&) { return U(typed); });
        EXPECT_EQ(toolkit::AskSaveFileName(nullptr, {{}, {}, {}, {}, QStringLiteral("pdf")}), U("/tmp/out.pdf"));
    }
    // Cancel has to stay empty: a bare ".pdf" would look like a chosen file to the caller.
    toolkit::ScopedSaveFileDialogHook cancel([](const toolkit::SaveFileRequest&) { return QString(); });
    EXPECT_TRUE(toolkit::AskSaveFileName(nullptr, {{}, {}, {}, {}, QStringLiteral("pdf")}).isEmpty());
}

TEST(PrinterFallback, DefaultQueueThenFirstThenPdf) {
    struct Case {
        std::vector<std::string> queues;
        // -1 means that the system names no default queue, in which case the first one is taken.
        int defaultIndex;
        std::string remembered;  // empty: no remembered queue
        bool found;
        int index;  // -1: PDF files
    } cases[] = {
        {{}, -1, "", false, -1},
        {{"A", "B"}, 1, "", false, 1},
        {{"A", "B"}, -1, "", false, 0},
        {{"A", "B"}, 0, "B", true, 1},
        {{"A", "B"}, 1, "Gone", false, 1},
        {{}, -1, "Gone", false, -1},
    };
    for (const Case& c : cases) {
        FakePrinter printer;
        printer.names = c.queues;
        // Starting without a queue makes sure that the index checked below was set by the call.
        printer.index = -1;
        printer.defaultIndex = c.defaultIndex;
        // The result tells whether the remembered queue was found, not whether a printer was
        // selected: "Gone" gives false and still ends on the default queue 1.
        if (c.remembered.empty())
            toolkit::SelectDefaultPrinter(printer);
        else
            EXPECT_EQ(toolkit::SelectPrinterOrFallback(printer, c.remembered), c.found);
        EXPECT_EQ(printer.PrintsToPdfFile(), c.index < 0) << c.remembered << " " << c.queues.size();
        if (c.index >= 0) {
            EXPECT_EQ(printer.PrinterIndex(), c.index) << c.remembered;
        }
    }
}

TEST_F(PdfPrinting, WithoutAQueuePrintAsksForTheFileAndWritesThere) {
    // The real Qt device is used here instead of the fake, because the test looks at the file it
    // writes.
    toolkit::QtPrinterDevice device;
    device.UsePdfFile();
    stored.PdfFolder = folder.path().string();
    stored.ShowProgressDialog = false;
    answer = QString::fromStdString((folder.path() / "議事録").string());  // typed without ".pdf"
    WhenShown([&](PrintSettingsDialog& d) {
        EXPECT_EQ(LabelText(Probe::PrinterNameLabel(d)), Sjis("PDF ファイル"));
        EXPECT_EQ(LabelText(Probe::OrientationLabel(d)), "poPortrait");
        EXPECT_EQ(LabelText(Probe::PaperSizeLabel(d)), "DMPAPER_A4");
        Probe::PrintButton(d)->click();
    });
    EXPECT_TRUE(PrintSettingsDialog::ExecuteStringsPrint(&stored, &lines, device));
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0]);
    // Stops the test here if nothing was asked, as asked[0] would be out of range.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, U("PDF ファイルに保存"));
    EXPECT_EQ(asked[0].filter, U("PDF ファイル (*.pdf)"));
    // The slash of the document name has become an underscore in the file name, while the PDF's
    // title below keeps it.
    EXPECT_EQ(asked[0].suggestedName, U("会議_議事録.pdf"));
    EXPECT_EQ(asked[0].folder.toStdString(), folder.path().string());
    const auto pdf = folder.path() / "議事録.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // A PDF file begins with these five bytes, so this shows that a document was written and not
    // just an empty file.
    EXPECT_EQ(FileText(pdf).substr(0, 5), "%PDF-");
    const QString text = PdfText(pdf);
    // Empty means that the text could not be extracted, for instance because the tool is missing;
    // the check is then skipped.
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.contains(U("二行目"))) << text.toStdString();
    }
    QProcess info;
    // Optional like the text tool: without it the title is not checked.
    info.start("pdfinfo", {QString::fromStdString(pdf.string())});
    info.waitForFinished();
    const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
    if (!infoText.isEmpty()) {
        // pdfinfo prints one property per line, so ^ and $ have to match at line ends and not just
        // at the ends of the whole output.
        EXPECT_TRUE(infoText.contains(QRegularExpression(U("^Title: +会議/議事録$"), QRegularExpression::MultilineOption)))
            << infoText.toStdString();
    }

    // The next job asks again: no print goes to a name the user did not give for it.
    QPainter* painter = nullptr;
    // BeginDoc is expected to throw because the file name was used up by the job above. The
    // pointer then keeps its null; a job that did start would set it.
    try {
        painter = &device.BeginDoc({});
    } catch (const toolkit::PrinterError&) {
    }
    EXPECT_EQ(painter, nullptr);
}

TEST_F(PdfPrinting, CancelInTheSaveDialogKeepsTheSettingsDialogOpen) {
    FakePrinter printer;
    // No queues and the PDF flag together make the fake behave like a desktop without a printer.
    printer.names.clear();
    printer.pdf = true;
    stored.SetMarginLeft(5);
    WhenShown([&](PrintSettingsDialog& d) {
        // The answer was left empty, so the save dialog is cancelled inside this click, and
        // control comes back with the settings dialog still running.
        Probe::PrintButton(d)->click();
        EXPECT_TRUE(d.isVisible());
        // Zero is the result of a dialog that has not been accepted.
        EXPECT_EQ(d.result(), 0);
        Probe::CancelButton(d)->click();
    });
    EXPECT_FALSE(PrintSettingsDialog::ExecuteStringsPrint(&stored, &lines, printer));
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].folder, QDir::homePath());  // no PDF went anywhere yet
    EXPECT_EQ(printer.begun, 0);
    EXPECT_TRUE(printer.pdfFiles.empty());
    // A cancelled choice must not be remembered as the folder for the next PDF.
    EXPECT_TRUE(stored.PdfFolder.empty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PdfPrinting, PdfChosenInThePrinterSetupAsksForTheName) {
    FakePrinter printer;
    printer.names = {"Office"};
    // Runs inside the click on the setup button. Returning true means the user accepted the setup,
    // after which the dialog has to read the printer's name again.
    printer.setup = [&] {
        printer.UsePdfFile();  // "print to file" in the setup
        return true;
    };
    answer = QString::fromStdString((folder.path() / "out.pdf").string());
    WhenShown([&](PrintSettingsDialog& d) {
        // The name is checked before and after the setup, so a label that is filled in just once,
        // when the dialog opens, would fail.
        EXPECT_EQ(LabelText(Probe::PrinterNameLabel(d)), "Office");
        Probe::PrinterSetupButton(d)->click();
        EXPECT_EQ(LabelText(Probe::PrinterNameLabel(d)), Sjis("PDF ファイル"));
        Probe::PrintButton(d)->click();
    });
    EXPECT_TRUE(PrintSettingsDialog::ExecuteStringsPrint(&stored, &lines, printer));
    EXPECT_EQ(asked.size(), 1u);
    // The fake records the chosen paths. Exactly one entry shows that the file was set once for
    // this job.
    EXPECT_EQ(printer.pdfFiles, (std::vector<std::string>{(folder.path() / "out.pdf").string()}));
    EXPECT_EQ(printer.begun, 1);
    EXPECT_EQ(stored.PdfFolder, folder.path().string());  // the next PDF is offered there
}

TEST_F(PdfPrinting, AQueuePrintsWithoutAsking) {
    FakePrinter printer;
    // The fake starts out on a queue, so the print must go straight through and leave the save
    // hook uncalled.
    WhenShown([&](PrintSettingsDialog& d) { Probe::PrintButton(d)->click(); });
    EXPECT_TRUE(PrintSettingsDialog::ExecuteStringsPrint(&stored, &lines, printer));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(printer.begun, 1);
}

TEST_F(PdfPrinting, AFileThatCannotBeWrittenIsReportedInJapanese) {
    toolkit::QtPrinterDevice device;
    device.UsePdfFile();
    stored.ShowProgressDialog = false;
    // A regular file takes the place of the folder, so creating anything beneath it fails whatever
    // the user's rights are.
    folder.Write("plain", "x");
    const std::string target = (folder.path() / "plain" / "out.pdf").string();  // under a file: no folder
    answer = QString::fromStdString(target);
    WhenShown([&](PrintSettingsDialog& d) { Probe::PrintButton(d)->click(); });
    PrintSettingsDialog::ExecuteStringsPrint(&stored, &lines, device);
    ASSERT_EQ(boxes.size(), 1u);
    // The part after the opening bracket is left unchecked, and so the comparison covers the start
    // of the text, up to and including the path.
    const QString box = toolkit::SjisToQString(boxes[0]);
    EXPECT_TRUE(box.startsWith(U("PDF ファイル \"") + QString::fromStdString(target) + U("\" に書き込めません (")))
        << box.toStdString();
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST(PrinterMessages, AreJapanese) {
    toolkit::QtPrinterDevice device;
    device.UsePdfFile();
    struct Case {
        std::function<void()> act;
        const char* message;
    } cases[] = {
        {[&] { device.BeginDoc({}); }, "PDF ファイルの名前が決まっていません"},
        {[&] { device.SetPrinterIndex(99); }, "プリンタ 99 がありません"},
    };
    for (const Case& c : cases) {
        try {
            c.act();
            // Reached when the call returned without throwing, which would otherwise let the case
            // pass unnoticed.
            ADD_FAILURE() << "no error: " << c.message;
        } catch (const toolkit::PrinterError& e) {
            // The expected text is the plain UTF-8 literal, so these exceptions carry UTF-8,
            // unlike the Shift-JIS texts that reach the message box hook.
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// Run by the next test in a process that reaches no CUPS scheduler.
TEST(DISABLED_NoQueueChild, TheApplicationPrinterWritesPdfFiles) {
    // Guards the premise of the test: run by hand on a machine with queues, it stops here instead
    // of failing in a puzzling way later.
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().isEmpty());
    toolkit::PrinterDevice& printer = toolkit::AppPrinter();
    EXPECT_TRUE(printer.PrintsToPdfFile());
    TStringsPrinterInfo info;
    EXPECT_EQ(info.GetPrinterName(printer), Sjis("PDF ファイル"));
    // Code 9 is A4, which is also what the settings dialog shows for a PDF.
    EXPECT_EQ(info.GetPaperCode(printer), 9);
    EXPECT_FALSE(printer.Landscape());
}

TEST(NoQueue, TheApplicationPrinterWritesPdfFiles) {
    QProcess child;
    // Starts from the current environment so that the child keeps its search path and display
    // settings, and changes just what is needed.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("CUPS_SERVER", "127.0.0.1:9");  // nothing listens there
    env.insert("LC_ALL", "C.UTF-8");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Runs this same program again. A new process is needed because the printer chosen in this one
    // would be kept, and the variables have to be in place before the queues are looked up.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_NoQueueChild.*"});
    // The limit of 60 seconds turns a child that hangs into a failure.
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The exit code alone is not enough: a filter that matches no test also ends with 0.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

TEST(PrinterSetup, IsTitledInJapanese) {
    QString title;
    // Starts as true, so the check at the end also fails if the dialog never appears.
    bool fileNameShown = true;  // each PDF print asks for its file instead
    QTimer::singleShot(0, [&] {
        // The outer timer fires inside the dialog's own event loop; the inner one is queued from
        // there and gives pending events a further turn before the widgets are read.
        QTimer::singleShot(0, [&] {  // once the dialog has settled
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                title = dialog->windowTitle();
                // The field is looked up by its object name. A missing field counts as not shown,
                // just like a hidden one.
                auto* fileName = dialog->findChild<QWidget*>(QStringLiteral("filename"));
                fileNameShown = fileName && fileName->isVisible();
                dialog->reject();
            }
        });
    });
    // Blocks until the timer rejects the dialog, and a rejected setup answers false.
    EXPECT_FALSE(toolkit::AppQtPrinter().RunSetup(nullptr));
    EXPECT_EQ(title, U("プリンタの設定"));
    EXPECT_FALSE(fileNameShown);
}
