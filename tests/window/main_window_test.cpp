/*
 * Runs the main window on small folders of mails and reads back what a user would see: list rows,
 * memo text, widths, clipboard and message boxes. The window loads its folder in the constructor,
 * so a test writes its files first, then makes the message log, then the window, and messages
 * given while loading are in the log. Commands are triggered through their actions, header clicks
 * by emitting the list's signal. The functions in Uses() can be replaced, which lets a test give
 * the window a body or a failure that no small file could produce.
 */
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
#include "main_window.h"
#include "qt_text.h"
#include "temp_folder.h"
#include "window_test_support.h"

using namespace window_test;

TEST(MainWindow, StartUpSortsFillsAndShowsTheOldestMail) {
    TempFolder folder("win_start");
    WriteFolder(folder);
    // With the space put before it this subject is 30 bytes long, the longest in the folder, and
    // it sets the estimated subject width. Its date is the latest, so it comes last.
    folder.Write("f.qib", Mail(std::string(29, 's'), "x", "6 Jan 2003 00:00:00 +0900", "long"));
    MessageLog log;
    MainWindow form(folder.path().string());
    EXPECT_TRUE(log.messages.empty());
    EXPECT_FALSE(form.ClosesOnShow());
    EXPECT_EQ(form.Rows().size(), 6u);
    EXPECT_EQ(form.Folder(), folder.dir());
    EXPECT_EQ(form.SettingsPath(), folder.dir() + "print.ini");
    EXPECT_EQ(form.ReadmePath(), folder.dir() + "qibv.txt");
    EXPECT_FALSE(form.ReadmeExists());
    EXPECT_EQ(Subjects(form), (std::vector<std::string>{" First", " Second", " Third", " Fourth", " Fifth",
                                                         " " + std::string(29, 's')}));
    // The row whose body is shown is current.
    EXPECT_EQ(MailList(form)->ItemIndex(), 0);
    EXPECT_TRUE(MailList(form)->Selected(0));
    EXPECT_EQ(Memo(form), "body one");

    // Widths: item font 15 pixels, a 30-byte subject estimates 250.
    EXPECT_EQ(form.Widths().date, 67);
    EXPECT_EQ(form.Widths().subject, 250);
    // The list is 4 pixels wider than its subject column: 250 + 4 = 254.
    EXPECT_EQ(form.Widths().listWidth, 254);
    EXPECT_EQ(form.ListWidth(), 254);
    EXPECT_EQ(MailList(form)->SectionWidth(0), 250);
    EXPECT_EQ(MailList(form)->SectionWidth(1), 67);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("QIBビューワ"));
    EXPECT_EQ(form.size(), QSize(750, 550));
}

TEST(MainWindow, SmallFolderGetsTheMinimumListWidthAndClampedSections) {
    TempFolder folder("win_small");
    folder.Write("one.qib", "Subject: hi\r\n\r\nonly body\r\n");
    MessageLog log;
    MainWindow form(folder.dir());
    // The short subject would need less, but the list is not made narrower than 200.
    EXPECT_EQ(form.ListWidth(), 200);
    EXPECT_EQ(MailList(form)->Count(), 1);
    EXPECT_EQ(Memo(form), "only body");
    // Sender and address estimates of 0 are held at the 10-pixel minimum.
    EXPECT_EQ(MailList(form)->SectionWidth(2), 10);
    EXPECT_EQ(MailList(form)->SectionWidth(3), 10);
    // The date column also has an upper limit: 500 is asked for and 80 is what it gets.
    MailList(form)->SetSectionWidth(1, 500);
    EXPECT_EQ(MailList(form)->SectionWidth(1), 80);
}

TEST(MainWindow, ResortKeepsTheCurrentMail) {
    TempFolder folder("win_resort");
    WriteFolder(folder);
    MessageLog log;
    MainWindow form(folder.dir());
    UserSelects(form, 2);  // " Third", carol
    EXPECT_EQ(Memo(form), "body three");
    SortByNameAction(form)->trigger();  // descending: eve, dave, carol, bob, alice
    EXPECT_EQ(Subjects(form), (std::vector<std::string>{" Fifth", " Fourth", " Third", " Second", " First"}));
    EXPECT_EQ(MailList(form)->ItemIndex(), 2);
    // The third mail goes from row 2 to row 0 here, so the current row has to follow the mail and
    // not the number. Among the subjects, First comes before Fifth because the order is descending
    // and r is greater than f.
    SortBySubjectAction(form)->trigger();  // descending subjects: Third, Second, Fourth, First, Fifth
    EXPECT_EQ(MailList(form)->ItemIndex(), 0);
    EXPECT_EQ(Memo(form), "body three");  // the memo is not reloaded, and still right

    // No current row: none afterwards and the memo is emptied.
    MailList(form)->SetItemIndex(-1);
    SortByDateAction(form)->trigger();
    EXPECT_EQ(MailList(form)->ItemIndex(), -1);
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
    MainWindow form(folder.dir());
    MailScan scan;
    for (int i = 0; i < 70000; ++i) {
        THedderData row;
        row.Index = i;
        row.Date = i % 7;
        // The small moduli give many equal keys: 70000 rows share 89 names, about 786 rows to a
        // name. The comparison by Index below then also checks the order among equal names.
        PackRowTexts(scan.table, row, folder.dir() + "a.qib", " s" + std::to_string(i % 97), "n" + std::to_string(i % 89),
                     "a" + std::to_string(i % 83));
        scan.table.push_back(row);
    }
    // The last check takes row 7 to hold Index 7, so the rows have to stay in the order they were
    // built until the sort by name.
    scan.sortedByDate = true;
    // The copy has to be taken before the scan is moved into the model; it is sorted below to give
    // the expected order.
    TMailTable big = scan.table;
    form.FolderModel().Adopt(folder.dir(), std::move(scan));
    MailList(form)->SetItemIndex(5);

    bool timerRan = false;
    // Starts as true so that a timer which does not run cannot pass for one that ran during the
    // sort.
    bool sortDoneWhenTimerRan = true;
    bool sorted = false;
    QObject::connect(&form.FolderModel(), &MailFolderModel::sorted, &form, [&] { sorted = true; });
    // A timer of 0 fires at the first turn of the event loop. It notes whether the sorted signal
    // had come by then; it must not have.
    QTimer::singleShot(0, [&] {
        timerRan = true;
        sortDoneWhenTimerRan = sorted;
    });
    SortByNameAction(form)->trigger();
    // The trigger has returned with the sort still under way, and the sort commands are off until
    // it ends.
    EXPECT_FALSE(SortByDateAction(form)->isEnabled());
    // A header click does not go through the disabled actions, so it needs its own guard. Were it
    // let through, the rows would end in date order and the comparison below would fail.
    emit MailList(form)->sectionClicked(1);  // no second sort meanwhile
    MailList(form)->SetItemIndex(7);      // the user moves on while the rows are ordered
    WaitForJob(form);
    EXPECT_TRUE(timerRan);
    EXPECT_FALSE(sortDoneWhenTimerRan);
    EXPECT_TRUE(SortByDateAction(form)->isEnabled());

    SortByName(big);
    ASSERT_EQ(form.Rows().size(), big.size());
    // An ASSERT stops at the first row that differs; an EXPECT could print up to 70000 failures.
    for (std::size_t i = 0; i < big.size(); ++i) ASSERT_EQ(form.Rows()[i].Index, big[i].Index) << i;
    // The current row number has changed with the sort, so the mail is recognised by its Index. It
    // must be 7, chosen during the sort, not the 5 that was current when it began.
    EXPECT_EQ(form.Rows()[static_cast<std::size_t>(MailList(form)->ItemIndex())].Index, 7);
}

TEST(MainWindow, HeaderSectionClickSortsLikeTheCommands) {
    TempFolder folder("win_header");
    WriteFolder(folder);
    MessageLog log;
    MainWindow form(folder.dir());
    emit MailList(form)->sectionClicked(3);  // 番地: ascending addresses
    EXPECT_EQ(Subjects(form), (std::vector<std::string>{" First", " Second", " Third", " Fourth", " Fifth"}));
    // From here each click changes the order the one before left, so a click without effect would
    // be noticed.
    emit MailList(form)->sectionClicked(0);  // 題目: descending subjects
    EXPECT_EQ(Subjects(form), (std::vector<std::string>{" Third", " Second", " Fourth", " First", " Fifth"}));
    emit MailList(form)->sectionClicked(1);  // 日付
    EXPECT_EQ(Subjects(form), (std::vector<std::string>{" First", " Second", " Third", " Fourth", " Fifth"}));
    emit MailList(form)->sectionClicked(2);  // 送者: descending names
    EXPECT_EQ(Subjects(form), (std::vector<std::string>{" Fifth", " Fourth", " Third", " Second", " First"}));
}

TEST(MainWindow, CopySelectedRows) {
    TempFolder folder("win_copy");
    WriteFolder(folder);
    MessageLog log;
    MainWindow form(folder.dir());
    // The clipboard is shared by the whole program and may hold text from an earlier test, so it
    // is given a known text first.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    MailList(form)->SetItemIndex(-1);
    CopyMailRowsAction(form)->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));  // nothing selected

    // Selecting rows this way does not load a body, so the memo still has the first mail when its
    // text is copied at the end.
    MailList(form)->SetSelected(2, true);
    MailList(form)->SetSelected(5 - 1, true);
    CopyMailRowsAction(form)->trigger();
    // Rows are joined by a single line feed in list order, with none after the last row.
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral(" Third;03/01/03;carol;carol@example.jp\n Fifth;03/01/05;eve;eve@example.jp"));

    SelectAllMailsAction(form)->trigger();
    for (int i = 0; i < MailList(form)->Count(); ++i) EXPECT_TRUE(MailList(form)->Selected(i));

    SelectBodyTextAction(form)->trigger();
    CopyBodyTextAction(form)->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("body one"));
}

TEST(MainWindow, LayoutsAndButtonRow) {
    TempFolder folder("win_layout");
    WriteFolder(folder);
    MessageLog log;
    MainWindow form(folder.dir());
    // The window is shown and its events handled first, so that the widths and positions read
    // below come from a real layout.
    form.show();
    QApplication::processEvents();

    ShowBodyAction(form)->trigger();
    // The narrow list is 15 pixels wide. Its subject column takes 15 - 4 = 11, and the body begins
    // 4 pixels after the list, at 19.
    EXPECT_EQ(form.ListWidth(), 15);
    EXPECT_EQ(MailList(form)->width(), 15);
    EXPECT_EQ(MailList(form)->SectionWidth(0), 11);
    EXPECT_EQ(BodyView(form)->x(), 15 + 4);

    FirstLayoutAction(form)->trigger();
    EXPECT_EQ(form.ListWidth(), form.Widths().listWidth);
    EXPECT_EQ(MailList(form)->SectionWidth(0), form.Widths().listWidth - 4);

    // The wide list: 16 plus the four columns, unless the panel is narrower.
    ShowSubjectsAction(form)->trigger();
    const auto& w = form.Widths();
    EXPECT_EQ(form.ListWidth(), 16 + w.date + w.subject + w.senderName + w.address);
    // Now the panel is too narrow for the four columns, and the list is held to the inside of the
    // panel less 4 and 15. A panel 200 wide has 194 inside, which holds the list to 175.
    form.resize(200, 550);
    QApplication::processEvents();
    ShowSubjectsAction(form)->trigger();
    EXPECT_EQ(form.ListWidth(), ViewPanel(form)->contentsRect().width() - 4 - 15);
    EXPECT_EQ(ViewPanel(form)->contentsRect().width(), ViewPanel(form)->width() - 6);

    // A third of the bar is rounded to the nearest pixel: 100 / 3 gives 33, and 101 / 3 = 33.67
    // gives 34. The buttons stand at multiples of that width, so at 101 they begin at 0, 34 and
    // 68.
    for (auto [width, expected] : {std::pair{100, 33}, {101, 34}}) {
        ShowSubjectsButton(form)->parentWidget()->resize(width, 17);  // the bar of the three
        LayoutButtons(form);
        EXPECT_EQ(ShowSubjectsButton(form)->geometry(), QRect(0, 0, expected, 17));
        EXPECT_EQ(FirstLayoutButton(form)->geometry(), QRect(expected, 0, expected, 17));
        EXPECT_EQ(ShowBodyButton(form)->geometry(), QRect(2 * expected, 0, expected, 17));
    }
}

TEST(MainWindow, HintsShowOnlyInTheHelpLabel) {
    TempFolder folder("win_hint");
    WriteFolder(folder);
    MessageLog log;
    MainWindow form(folder.dir());
    // Each full-width number sign in a hint becomes a line break, the last one too.
    form.Hints()->SetCurrentHint(QString::fromUtf8("一つ＃二つ＃"));
    EXPECT_EQ(HelpLabel(form)->text(), QString::fromUtf8("一つ\n二つ\n"));
    form.Hints()->SetCurrentHint({});
    EXPECT_EQ(HelpLabel(form)->text(), QString());

    // A control without a hint gives its container's, up to the window's.
    EXPECT_EQ(toolkit::HintTracker::HintOf(BodyView(form)->viewport()), BodyView(form)->statusTip());
    // The panel has no hint of its own and nothing between it and the window has one, so the
    // window's is given.
    EXPECT_EQ(toolkit::HintTracker::HintOf(PrintButtonPanel(form)), form.statusTip());
    EXPECT_EQ(toolkit::HintTracker::HintOf(FirstLayoutButton(form)), FirstLayoutAction(form)->statusTip());
    EXPECT_TRUE(SortBySubjectAction(form)->statusTip().isEmpty());
    EXPECT_EQ(SortByAddressAction(form)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+B")));
    EXPECT_EQ(SortByNameAction(form)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+N")));
}

TEST(MainWindow, ReadmeShowsForTenSecondsThenTheMailAgain) {
    TempFolder folder("win_readme");
    WriteFolder(folder);
    folder.Write("qibv.txt", "\x90\xE0\x96\xBE\r\nline 2\r\n");  // 説明
    MessageLog log;
    MainWindow form(folder.dir());
    ASSERT_TRUE(form.ReadmeExists());
    UserSelects(form, 1);
    ShowReadmeAction(form)->trigger();
    EXPECT_EQ(Memo(form), QString::fromUtf8("説明\nline 2"));
    EXPECT_TRUE(ReadmeTimer(form)->isActive());
    EXPECT_EQ(ReadmeTimer(form)->interval(), 10000);
    // Ends the display by hand, so that the test need not wait the ten seconds.
    EndReadme(form);
    EXPECT_FALSE(ReadmeTimer(form)->isActive());
    EXPECT_EQ(Memo(form), "body two");

    // Removed after start-up: the error box names it; memo and timer stay.
    std::filesystem::remove(folder.path() / "qibv.txt");
    // The command still runs though the file is gone, since its presence was noted at start-up;
    // the failure appears when the file is read.
    ShowReadmeAction(form)->trigger();
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_NE(log.messages[0].text.find("qibv.txt"), std::string::npos);
    EXPECT_EQ(Memo(form), "body two");
    EXPECT_FALSE(ReadmeTimer(form)->isActive());
}

TEST(MainWindow, NoMailFilesShowsTheMessageAndCloses) {
    TempFolder folder("win_none");
    MessageLog log;
    MainWindow form(folder.dir());
    ASSERT_EQ(log.messages.size(), 1u);
    // The caption is compared as Shift_JIS bytes. The literal is broken before the C because a hex
    // escape takes in every hex digit after it, and \x83C would be read as one escape.
    EXPECT_EQ(log.messages[0].caption, "\x83\x81\x81[\x83\x8B\x83t\x83@\x83" "C\x83\x8B\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1");
    EXPECT_EQ(toolkit::SjisToQString(log.messages[0].text),
              QString::fromUtf8("拡張子がqibのファイルがありません\n\r終了します"));
    // The constructor cannot close a window that is not yet shown, so it leaves this mark, and the
    // closing follows once the window is shown and its events have run.
    EXPECT_TRUE(form.ClosesOnShow());
    form.show();
    QApplication::processEvents();
    EXPECT_FALSE(form.isVisible());
}

TEST(MainWindow, UnreadableEntriesAreReportedOnceAndTheRestListed) {
    TempFolder folder("win_unreadable");
    WriteFolder(folder);
    // A folder with a mail file's name is found by the scan but cannot be read as a mail. It still
    // gets a row, which makes 6 with the five mails.
    std::filesystem::create_directory(folder.path() / "broken.qib");
    MessageLog log;
    MainWindow form(folder.dir());
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_NE(log.messages[0].text.find("broken.qib"), std::string::npos);
    EXPECT_EQ(MailList(form)->Count(), 6);
    EXPECT_EQ(MailList(form)->RowText(0), ";;;");  // the empty row sorts first, without a date
    EXPECT_EQ(Memo(form), "");  // and its body is not tried again

    // A mail deleted after start-up: one error box, the memo keeps its text.
    UserSelects(form, 1);
    const QString before = Memo(form);
    std::filesystem::remove(folder.path() / "d.qib");
    // The empty row at 0 moves the others down by one: First is row 1, and Second, which is d.qib,
    // is row 2.
    UserSelects(form, 2);
    ASSERT_EQ(log.messages.size(), 2u);
    EXPECT_NE(log.messages.back().text.find("d.qib"), std::string::npos);
    EXPECT_EQ(Memo(form), before);
}

TEST(MainWindow, BodyTooLargeForMemoryGivesAnErrorBoxAndTheWindowGoesOn) {
    TempFolder folder("win_too_large");
    WriteFolder(folder);
    MessageLog log;
    MainWindow form(folder.dir());
    const std::string huge = folder.dir() + "d.qib";  // the second oldest
    // Fails for one path and reads the others as usual, so the next row shows that the window
    // still works. The path is captured by value, as the function stays in the window.
    form.Uses().readBody = [huge](const std::string& path) {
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
        // The texts have 1,000,000 line feeds; 500,000 returns and 500,000 feeds, where the middle
        // pair is one \r\n and leaves 999,999 breaks, so exactly 1,000,000 lines; and one line of
        // 134,217,729 bytes. The function refers to the loop's text, so it must be replaced before
        // another row is chosen after the loop.
        form.Uses().readBody = [&text](const std::string&) { return text; };
        const std::size_t before = log.messages.size();
        // The message count runs 1, 2, 3, which chooses rows 3, 4, 3. Choosing the row that is
        // already current might load nothing.
        UserSelects(form, before % 2 ? 3 : 4);  // another row each time
        ASSERT_EQ(log.messages.size(), before + 1);
        EXPECT_EQ(log.messages.back().caption, messages::TooLargeCaption());
        EXPECT_EQ(Memo(form), "");
    }
    // A huge body keeps its lines in paragraphs of 64; it reads and copies the same.
    std::string lines;
    // Every seventh line ends in \r\n and the others in \n, to check that both count as one break.
    // The 100,000 breaks make 100,001 lines, the last one empty.
    for (int i = 0; i < 100'000; ++i) lines += std::to_string(i) + (i % 7 == 0 ? "\r\n" : "\n");
    form.Uses().readBody = [&lines](const std::string&) { return lines; };
    UserSelects(form, 1);
    // One message from the row that failed and three from the loop; the long body adds none.
    EXPECT_EQ(log.messages.size(), 4u);
    QString expected = QString::fromLatin1(lines);
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(Memo(form), expected);
    // 1562 full paragraphs hold 99,968 lines, and the 33 left over make one more.
    EXPECT_EQ(BodyView(form)->blockCount(), 1563);  // 100,001 lines
    BodyView(form)->selectAll();
    // Copying has to turn the breaks inside a paragraph into plain line feeds, as between
    // paragraphs.
    BodyView(form)->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), expected);
    // An ordinary body keeps a paragraph a line.
    form.Uses().readBody = [](const std::string&) { return std::string("a\nb\r\nc"); };
    UserSelects(form, 2);
    EXPECT_EQ(BodyView(form)->blockCount(), 3);
    EXPECT_EQ(Memo(form), "a\nb\nc");
}
