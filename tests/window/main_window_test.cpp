#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <QTableView>

#include "header_list_box.h"
#include "hint_tracker.h"
#include "mail_body.h"
#include "message_box.h"
#include "messages.h"
#include "qibvp.h"
#include "qt_text.h"
#include "temp_folder.h"
#include "window_test_support.h"

using namespace window_test;

TEST(MainWindow, StartUpSortsFillsAndShowsTheOldestMail) {
    TempFolder folder("win_start");
    WriteFolder(folder);
    folder.Write("f.qib", Mail(std::string(29, 's'), "x", "6 Jan 2003 00:00:00 +0900", "long"));
    MessageLog log;
    TForm1 form(folder.path().string());
    EXPECT_TRUE(log.messages.empty());
    EXPECT_FALSE(form.CloseOnShow);
    EXPECT_EQ(form.Rows().size(), 6u);
    EXPECT_EQ(form.MailFolder, folder.dir());
    EXPECT_EQ(form.IniPath, folder.dir() + "print.ini");
    EXPECT_EQ(form.ReadmePath, folder.dir() + "qibv.txt");
    EXPECT_FALSE(form.ReadmeExists);
    EXPECT_EQ(Subjects(form), (std::vector<std::string>{" First", " Second", " Third", " Fourth", " Fifth",
                                                         " " + std::string(29, 's')}));
    // The row whose body is shown is current.
    EXPECT_EQ(form.LBoxHedder->ItemIndex(), 0);
    EXPECT_TRUE(form.LBoxHedder->Selected(0));
    EXPECT_EQ(Memo(form), "body one");

    // Widths: item font 15 pixels, a 30-byte subject estimates 250.
    EXPECT_EQ(form.ColumnWidths.date, 67);
    EXPECT_EQ(form.ColumnWidths.subject, 250);
    EXPECT_EQ(form.ColumnWidths.listWidth, 254);
    EXPECT_EQ(form.ListWidth(), 254);
    EXPECT_EQ(form.LBoxHedder->SectionWidth(0), 250);
    EXPECT_EQ(form.LBoxHedder->SectionWidth(1), 67);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("QIBビューワ"));
    EXPECT_EQ(form.size(), QSize(750, 550));
}

TEST(MainWindow, SmallFolderGetsTheMinimumListWidthAndClampedSections) {
    TempFolder folder("win_small");
    folder.Write("one.qib", "Subject: hi\r\n\r\nonly body\r\n");
    MessageLog log;
    TForm1 form(folder.dir());
    EXPECT_EQ(form.ListWidth(), 200);
    EXPECT_EQ(form.LBoxHedder->Count(), 1);
    EXPECT_EQ(Memo(form), "only body");
    // Sender and address estimates of 0 are held at the 10-pixel minimum.
    EXPECT_EQ(form.LBoxHedder->SectionWidth(2), 10);
    EXPECT_EQ(form.LBoxHedder->SectionWidth(3), 10);
    form.LBoxHedder->SetSectionWidth(1, 500);
    EXPECT_EQ(form.LBoxHedder->SectionWidth(1), 80);
}

TEST(MainWindow, ResortKeepsTheCurrentMail) {
    TempFolder folder("win_resort");
    WriteFolder(folder);
    MessageLog log;
    TForm1 form(folder.dir());
    UserSelects(form, 2);  // " Third", carol
    EXPECT_EQ(Memo(form), "body three");
    form.A_SortName->trigger();  // descending: eve, dave, carol, bob, alice
    EXPECT_EQ(Subjects(form), (std::vector<std::string>{" Fifth", " Fourth", " Third", " Second", " First"}));
    EXPECT_EQ(form.LBoxHedder->ItemIndex(), 2);
    form.A_SortDaimoku->trigger();  // descending subjects: Third, Second, Fourth, First, Fifth
    EXPECT_EQ(form.LBoxHedder->ItemIndex(), 0);
    EXPECT_EQ(Memo(form), "body three");  // the memo is not reloaded, and still right

    // No current row: none afterwards and the memo is emptied.
    form.LBoxHedder->SetItemIndex(-1);
    form.A_SortDay->trigger();
    EXPECT_EQ(form.LBoxHedder->ItemIndex(), -1);
    EXPECT_EQ(Memo(form), "");
}

// A table too large to order at once in the event loop: it is ordered aside
// while the window keeps painting and its timers run, no second sort starts
// meanwhile, and the rows come out as the plain sort gives them, the mail
// current when they come back still current.
TEST(MainWindow, LargeResortKeepsTheWindowLiveAndGivesThePlainOrder) {
    TempFolder folder("win_large_resort");
    WriteFolder(folder);
    MessageLog log;
    TForm1 form(folder.dir());
    MailScan scan;
    for (int i = 0; i < 70000; ++i) {
        THedderData row;
        row.Index = i;
        row.Date = i % 7;
        PackRowTexts(scan.table, row, folder.dir() + "a.qib", " s" + std::to_string(i % 97), "n" + std::to_string(i % 89),
                     "a" + std::to_string(i % 83));
        scan.table.push_back(row);
    }
    scan.sortedByDate = true;
    TMailTable big = scan.table;
    form.FolderModel().Adopt(folder.dir(), std::move(scan));
    form.LBoxHedder->SetItemIndex(5);

    bool timerRan = false;
    bool sortDoneWhenTimerRan = true;
    bool sorted = false;
    QObject::connect(&form.FolderModel(), &MailFolderModel::sorted, &form, [&] { sorted = true; });
    QTimer::singleShot(0, [&] {
        timerRan = true;
        sortDoneWhenTimerRan = sorted;
    });
    form.A_SortName->trigger();
    EXPECT_FALSE(form.A_SortDay->isEnabled());
    form.LBoxHedderHeaderSectionClick(1);  // no second sort meanwhile
    form.LBoxHedder->SetItemIndex(7);      // the user moves on while the rows are ordered
    WaitForJob(form);
    EXPECT_TRUE(timerRan);
    EXPECT_FALSE(sortDoneWhenTimerRan);
    EXPECT_TRUE(form.A_SortDay->isEnabled());

    SortByName(big);
    ASSERT_EQ(form.Rows().size(), big.size());
    for (std::size_t i = 0; i < big.size(); ++i) ASSERT_EQ(form.Rows()[i].Index, big[i].Index) << i;
    EXPECT_EQ(form.Rows()[static_cast<std::size_t>(form.LBoxHedder->ItemIndex())].Index, 7);
}

TEST(MainWindow, HeaderSectionClickSortsLikeTheCommands) {
    TempFolder folder("win_header");
    WriteFolder(folder);
    MessageLog log;
    TForm1 form(folder.dir());
    form.LBoxHedderHeaderSectionClick(3);  // 番地: ascending addresses
    EXPECT_EQ(Subjects(form), (std::vector<std::string>{" First", " Second", " Third", " Fourth", " Fifth"}));
    form.LBoxHedderHeaderSectionClick(0);  // 題目: descending subjects
    EXPECT_EQ(Subjects(form), (std::vector<std::string>{" Third", " Second", " Fourth", " First", " Fifth"}));
    emit form.LBoxHedder->sectionClicked(1);  // 日付
    EXPECT_EQ(Subjects(form), (std::vector<std::string>{" First", " Second", " Third", " Fourth", " Fifth"}));
    form.LBoxHedderHeaderSectionClick(2);  // 送者: descending names
    EXPECT_EQ(Subjects(form), (std::vector<std::string>{" Fifth", " Fourth", " Third", " Second", " First"}));
}

TEST(MainWindow, CopySelectedRows) {
    TempFolder folder("win_copy");
    WriteFolder(folder);
    MessageLog log;
    TForm1 form(folder.dir());
    QApplication::clipboard()->setText(QStringLiteral("before"));
    form.LBoxHedder->SetItemIndex(-1);
    form.A_HedCopy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));  // nothing selected

    form.LBoxHedder->SetSelected(2, true);
    form.LBoxHedder->SetSelected(5 - 1, true);
    form.A_HedCopy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral(" Third;03/01/03;carol;carol@example.jp\n Fifth;03/01/05;eve;eve@example.jp"));

    form.A_SelHedAll->trigger();
    for (int i = 0; i < form.LBoxHedder->Count(); ++i) EXPECT_TRUE(form.LBoxHedder->Selected(i));

    form.A_SelAll->trigger();
    form.A_Copy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("body one"));
}

TEST(MainWindow, LayoutsAndButtonRow) {
    TempFolder folder("win_layout");
    WriteFolder(folder);
    MessageLog log;
    TForm1 form(folder.dir());
    form.show();
    QApplication::processEvents();

    form.A_Honbun->trigger();
    EXPECT_EQ(form.ListWidth(), 15);
    EXPECT_EQ(form.LBoxHedder->width(), 15);
    EXPECT_EQ(form.LBoxHedder->SectionWidth(0), 11);
    EXPECT_EQ(form.MmoHonbun->x(), 15 + 4);

    form.A_Mid->trigger();
    EXPECT_EQ(form.ListWidth(), form.ColumnWidths.listWidth);
    EXPECT_EQ(form.LBoxHedder->SectionWidth(0), form.ColumnWidths.listWidth - 4);

    // The wide list: 16 plus the four columns, unless the panel is narrower.
    form.A_Header->trigger();
    const auto& w = form.ColumnWidths;
    EXPECT_EQ(form.ListWidth(), 16 + w.date + w.subject + w.senderName + w.address);
    form.resize(200, 550);
    QApplication::processEvents();
    form.A_Header->trigger();
    EXPECT_EQ(form.ListWidth(), form.PnlHyouji->contentsRect().width() - 4 - 15);
    EXPECT_EQ(form.PnlHyouji->contentsRect().width(), form.PnlHyouji->width() - 6);

    for (auto [width, expected] : {std::pair{100, 33}, {101, 34}}) {
        form.PnlHyoujiBtn->resize(width, 17);
        form.PnlHyoujiBtnResize();
        EXPECT_EQ(form.Btn1->geometry(), QRect(0, 0, expected, 17));
        EXPECT_EQ(form.Btn2->geometry(), QRect(expected, 0, expected, 17));
        EXPECT_EQ(form.Btn3->geometry(), QRect(2 * expected, 0, expected, 17));
    }
}

TEST(MainWindow, HintsShowOnlyInTheHelpLabel) {
    TempFolder folder("win_hint");
    WriteFolder(folder);
    MessageLog log;
    TForm1 form(folder.dir());
    form.Hints()->SetCurrentHint(QString::fromUtf8("一つ＃二つ＃"));
    EXPECT_EQ(form.LblHelp->text(), QString::fromUtf8("一つ\n二つ\n"));
    form.Hints()->SetCurrentHint({});
    EXPECT_EQ(form.LblHelp->text(), QString());

    // A control without a hint gives its container's, up to the window's.
    EXPECT_EQ(toolkit::HintTracker::HintOf(form.MmoHonbun->viewport()), form.MmoHonbun->statusTip());
    EXPECT_EQ(toolkit::HintTracker::HintOf(form.PnlBtmLft), form.statusTip());
    EXPECT_EQ(toolkit::HintTracker::HintOf(form.Btn2), form.A_Mid->statusTip());
    EXPECT_TRUE(form.A_SortDaimoku->statusTip().isEmpty());
    EXPECT_EQ(form.A_SortAddress->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+B")));
    EXPECT_EQ(form.A_SortName->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+N")));
}

TEST(MainWindow, ReadmeShowsForTenSecondsThenTheMailAgain) {
    TempFolder folder("win_readme");
    WriteFolder(folder);
    folder.Write("qibv.txt", "\x90\xE0\x96\xBE\r\nline 2\r\n");  // 説明
    MessageLog log;
    TForm1 form(folder.dir());
    ASSERT_TRUE(form.ReadmeExists);
    UserSelects(form, 1);
    form.A_About->trigger();
    EXPECT_EQ(Memo(form), QString::fromUtf8("説明\nline 2"));
    EXPECT_TRUE(form.TimReadme->isActive());
    EXPECT_EQ(form.TimReadme->interval(), 10000);
    form.TimReadmeTimer();
    EXPECT_FALSE(form.TimReadme->isActive());
    EXPECT_EQ(Memo(form), "body two");

    // Removed after start-up: the error box names it; memo and timer stay.
    std::filesystem::remove(folder.path() / "qibv.txt");
    form.A_About->trigger();
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_NE(log.messages[0].text.find("qibv.txt"), std::string::npos);
    EXPECT_EQ(Memo(form), "body two");
    EXPECT_FALSE(form.TimReadme->isActive());
}

TEST(MainWindow, NoMailFilesShowsTheMessageAndCloses) {
    TempFolder folder("win_none");
    MessageLog log;
    TForm1 form(folder.dir());
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].caption, "\x83\x81\x81[\x83\x8B\x83t\x83@\x83" "C\x83\x8B\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1");
    EXPECT_EQ(toolkit::SjisToQString(log.messages[0].text),
              QString::fromUtf8("拡張子がqibのファイルがありません\n\r終了します"));
    EXPECT_TRUE(form.CloseOnShow);
    form.show();
    QApplication::processEvents();
    EXPECT_FALSE(form.isVisible());
}

TEST(MainWindow, UnreadableEntriesAreReportedOnceAndTheRestListed) {
    TempFolder folder("win_unreadable");
    WriteFolder(folder);
    std::filesystem::create_directory(folder.path() / "broken.qib");
    MessageLog log;
    TForm1 form(folder.dir());
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_NE(log.messages[0].text.find("broken.qib"), std::string::npos);
    EXPECT_EQ(form.LBoxHedder->Count(), 6);
    EXPECT_EQ(form.LBoxHedder->RowText(0), ";;;");  // the empty row sorts first, without a date
    EXPECT_EQ(Memo(form), "");  // and its body is not tried again

    // A mail deleted after start-up: one error box, the memo keeps its text.
    UserSelects(form, 1);
    const QString before = Memo(form);
    std::filesystem::remove(folder.path() / "d.qib");
    UserSelects(form, 2);
    ASSERT_EQ(log.messages.size(), 2u);
    EXPECT_NE(log.messages.back().text.find("d.qib"), std::string::npos);
    EXPECT_EQ(Memo(form), before);
}

TEST(MainWindow, BodyTooLargeForMemoryGivesAnErrorBoxAndTheWindowGoesOn) {
    TempFolder folder("win_too_large");
    WriteFolder(folder);
    MessageLog log;
    TForm1 form(folder.dir());
    const std::string huge = folder.dir() + "d.qib";  // the second oldest
    form.LoadMailBody = [huge](const std::string& path) {
        if (path == huge) throw std::bad_alloc();
        return MailBodyText(path);
    };
    UserSelects(form, 1);
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].caption, messages::TooLargeCaption());
    EXPECT_NE(log.messages[0].text.find("d.qib"), std::string::npos);
    EXPECT_EQ(Memo(form), "");
    UserSelects(form, 2);
    EXPECT_EQ(Memo(form), "body three");
    EXPECT_EQ(log.messages.size(), 1u);

    // Bodies past what the memo can hold: a million lines, or 128 MB.
    for (const std::string& text : {std::string(1'000'000, '\n'), std::string(500'000, '\r') + std::string(500'000, '\n'),
                                    std::string((128u << 20) + 1, 'x')}) {
        form.LoadMailBody = [&text](const std::string&) { return text; };
        const std::size_t before = log.messages.size();
        UserSelects(form, before % 2 ? 3 : 4);  // another row each time
        ASSERT_EQ(log.messages.size(), before + 1);
        EXPECT_EQ(log.messages.back().caption, messages::TooLargeCaption());
        EXPECT_EQ(Memo(form), "");
    }
    // A huge body keeps its lines in paragraphs of 64; it reads and copies the same.
    std::string lines;
    for (int i = 0; i < 100'000; ++i) lines += std::to_string(i) + (i % 7 == 0 ? "\r\n" : "\n");
    form.LoadMailBody = [&lines](const std::string&) { return lines; };
    UserSelects(form, 1);
    EXPECT_EQ(log.messages.size(), 4u);
    QString expected = QString::fromLatin1(lines);
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(Memo(form), expected);
    EXPECT_EQ(form.MmoHonbun->blockCount(), 1563);  // 100,001 lines
    form.MmoHonbun->selectAll();
    form.MmoHonbun->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), expected);
    // An ordinary body keeps a paragraph a line.
    form.LoadMailBody = [](const std::string&) { return std::string("a\nb\r\nc"); };
    UserSelects(form, 2);
    EXPECT_EQ(form.MmoHonbun->blockCount(), 3);
    EXPECT_EQ(Memo(form), "a\nb\nc");
}
