/*
 * Drives the mail search through a real window over folders written for each test. Requests go in
 * either straight through FindAndSelect or through the menu command and its dialog, and the
 * outcome is read back from the list's selected rows, the body shown and the logged messages. A
 * search that reads bodies finishes as a job, so its results are checked only after WaitForJob;
 * one over the header fields alone is checked at once.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include "find_dialog.h"
#include "messages.h"
#include "qt_text.h"
#include "sjis_unicode.h"
#include "window_test_support.h"

using namespace window_test;
using toolkit::SjisFromUtf8;

namespace {

// Mails in date order: the list shows them so.
void WriteSeminarFolder(const TempFolder& folder) {
    // The word searched for sits in a different place in each matching mail: the subject in a,
    // only the body in b, and the subject in half-width katakana in c.
    folder.Write("a.qib", Mail(SjisFromUtf8("セミナーのご案内"), "alice", "1 Jan 2003 00:00:00 +0900", "first"));
    folder.Write("b.qib", Mail("Lunch", "bob", "2 Jan 2003 00:00:00 +0900", SjisFromUtf8("セミナーの後で")));
    folder.Write("c.qib", Mail(SjisFromUtf8("次回のｾﾐﾅｰ"), "carol", "3 Jan 2003 00:00:00 +0900", "third"));
    folder.Write("d.qib", Mail("Notes", "dave", "4 Jan 2003 00:00:00 +0900", "fourth"));
    // Both subject and sender begin with the same four letters, so a sender test has to switch the
    // subject off to prove anything.
    folder.Write("e.qib", Mail("Seminar room", "semi", "5 Jan 2003 00:00:00 +0900", "fifth"));
}

// Rows come back in ascending order, so a test can compare the whole selection with one list and
// also catch rows that should not be selected.
std::vector<int> SelectedRows(const MainWindow& form) {
    std::vector<int> rows;
    for (int i = 0; i < MailList(form)->Count(); ++i)
        if (MailList(form)->Selected(i)) rows.push_back(i);
    return rows;
}

FindRequest Request(const char* utf8, bool body = false, bool selectAll = true) {
    FindRequest request;
    // The mails are written in Shift_JIS, so the query is converted to the same encoding. The
    // header fields to search keep their defaults.
    request.query.text = SjisFromUtf8(utf8);
    request.query.body = body;
    request.selectAll = selectAll;
    return request;
}

}  // namespace

TEST(FindMails, SelectsEveryMatchAndMakesTheFirstCurrent) {
    TempFolder folder("find_fields");
    WriteSeminarFolder(folder);
    MessageLog log;
    MainWindow form(folder.dir());
    form.show();
    UserSelects(form, 3);

    // Half-width katakana finds the full-width subject and back.
    form.FindAndSelect(Request("ｾﾐﾅｰ"));
    // Row 1 has the word only in its body, which this request does not read.
    EXPECT_EQ(SelectedRows(form), (std::vector<int>{0, 2}));
    EXPECT_EQ(MailList(form)->ItemIndex(), 0);
    EXPECT_EQ(Memo(form), "first");

    // The sender's name and address; only the first when asked so.
    FindRequest bySender = Request("SEMI", false, false);
    bySender.query.subject = false;
    form.FindAndSelect(bySender);
    EXPECT_EQ(SelectedRows(form), (std::vector<int>{4}));
    EXPECT_EQ(Memo(form), "fifth");
    // Rows 0 and 2 both match; with selectAll off only the upper one is selected.
    form.FindAndSelect(Request("セミナー", false, false));
    EXPECT_EQ(SelectedRows(form), (std::vector<int>{0}));

    // After a resort the first match is the topmost row of the list as shown.
    SortByNameAction(form)->trigger();  // descending: eve(semi), dave, carol, bob, alice
    form.FindAndSelect(Request("セミナー"));
    EXPECT_EQ(MailList(form)->ItemIndex(), 2);
    EXPECT_EQ(Memo(form), "third");
    EXPECT_EQ(SelectedRows(form), (std::vector<int>{2, 4}));
    EXPECT_TRUE(log.messages.empty());
}

TEST(FindMails, BodySearchAndNoMatch) {
    TempFolder folder("find_body");
    WriteSeminarFolder(folder);
    MessageLog log;
    MainWindow form(folder.dir());
    form.show();
    UserSelects(form, 3);

    // Without the body only the field matches; the body adds the second mail.
    form.FindAndSelect(Request("の後"));
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].caption, messages::FindCaption());
    EXPECT_EQ(log.messages[0].text, messages::NoMatchText());
    EXPECT_EQ(SelectedRows(form), (std::vector<int>{3}));  // a miss leaves the selection
    EXPECT_EQ(Memo(form), "fourth");

    // Rows 0 and 2 match by subject and row 1 by body. Row 4 stays out, its "Seminar" being in
    // Latin letters.
    form.FindAndSelect(Request("セミナー", true));

    WaitForJob(form);
    EXPECT_EQ(SelectedRows(form), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Memo(form), "first");

    // A mail that cannot be read never matches by its body.
    std::filesystem::remove(folder.path() / "b.qib");
    form.FindAndSelect(Request("の後", true));
    WaitForJob(form);
    // One message from the first miss and one from this: the missing file adds no message of its
    // own.
    EXPECT_EQ(log.messages.size(), 2u);
    EXPECT_EQ(log.messages.back().text, messages::NoMatchText());
}

TEST(FindMails, CancelLeavesTheSelectionAsItWas) {
    TempFolder folder("find_cancel");
    // The days repeat after 28 mails, so mails 0, 28, 56 and so on to 392 share 1 Jan: fifteen in
    // all.
    for (int i = 0; i < 400; ++i)
        folder.Write("m" + std::to_string(i) + ".qib",
                     Mail("Mail", "n", std::to_string(1 + i % 28) + " Jan 2003 00:00:00 +0900", "needle " + std::to_string(i)));
    MessageLog log;
    MainWindow form(folder.dir());
    form.show();
    UserSelects(form, 7);
    // Row 7 falls among those fifteen equal dates, so its body is taken from the window instead of
    // being assumed.
    const QString before = Memo(form);
    form.Uses().findProgressDelayMs = 0;
    bool sawProgress = false;
    // Queued before the search starts, so it fires while the bodies are being read; the zero delay
    // above has the progress dialog up by then.
    QTimer::singleShot(0, &form, [&] {
        if (auto* progress = form.findChild<QProgressDialog*>(QStringLiteral("FindProgress"))) {
            sawProgress = true;
            progress->cancel();
        }
    });
    form.FindAndSelect(Request("needle", true));
    WaitForJob(form);
    EXPECT_TRUE(sawProgress);
    // Cancelling is not reported as finding nothing.
    EXPECT_TRUE(log.messages.empty());
    EXPECT_EQ(SelectedRows(form), (std::vector<int>{7}));
    EXPECT_EQ(Memo(form), before);
    EXPECT_TRUE(FindAction(form)->isEnabled());
    EXPECT_EQ(form.findChild<QProgressDialog*>(), nullptr);

    // A window closed during the search ends it too.
    QTimer::singleShot(0, &form, [&] { form.close(); });
    form.FindAndSelect(Request("needle", true));
    WaitForJob(form);
    EXPECT_EQ(SelectedRows(form), (std::vector<int>{7}));

    // Not cancelled: all of them.
    form.show();
    form.FindAndSelect(Request("needle", true));
    WaitForJob(form);
    EXPECT_EQ(SelectedRows(form).size(), 400u);
}

TEST(FindMails, CommandDialogAndHint) {
    TempFolder folder("find_command");
    WriteSeminarFolder(folder);
    MessageLog log;
    MainWindow form(folder.dir());
    form.show();

    EXPECT_EQ(FindAction(form)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+F")));
    EXPECT_TRUE(ListMenu(form)->actions().contains(FindAction(form)));
    emit ListMenu(form)->hovered(FindAction(form));
    EXPECT_EQ(HelpLabel(form)->text(), QString::fromUtf8("題目・送者・番地・本文からメールを探して選択します。\n"
                                                      "選択したメールはそのまま印刷できます"));

    // The real dialog: body off and all matches on at first; OK needs a text and a field.
    bool sawDialog = false;
    // The command does not return while its modal dialog is open, so the steps are queued first
    // and run inside the dialog's own event loop.
    QTimer::singleShot(0, &form, [&] {
        auto* dialog = qobject_cast<FindDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        sawDialog = true;
        EXPECT_FALSE(Part<QCheckBox>(dialog, "bodyBox")->isChecked());
        EXPECT_TRUE(Part<QCheckBox>(dialog, "selectAllBox")->isChecked());
        EXPECT_FALSE(Part<QPushButton>(dialog, "okButton")->isEnabled());
        Part<QLineEdit>(dialog, "textEdit")->setText(QString::fromUtf8("ｾﾐﾅｰ"));
        EXPECT_TRUE(Part<QPushButton>(dialog, "okButton")->isEnabled());
        // The body is already off, so this leaves no field to search and the text alone must not
        // enable OK.
        for (QCheckBox* box : {Part<QCheckBox>(dialog, "subjectBox"), Part<QCheckBox>(dialog, "senderNameBox"), Part<QCheckBox>(dialog, "addressBox")}) box->setChecked(false);
        EXPECT_FALSE(Part<QPushButton>(dialog, "okButton")->isEnabled());
        Part<QCheckBox>(dialog, "subjectBox")->setChecked(true);
        Part<QPushButton>(dialog, "okButton")->click();
    });
    FindAction(form)->trigger();
    ASSERT_TRUE(sawDialog);
    EXPECT_EQ(SelectedRows(form), (std::vector<int>{0, 2}));
    // The text is remembered as typed, in half width, although it matched a full-width subject.
    EXPECT_EQ(toolkit::SjisToQString(form.LastFind().query.text), QString::fromUtf8("ｾﾐﾅｰ"));
    EXPECT_FALSE(form.LastFind().query.fromName);

    // The next find offers the last one; a cancelled dialog changes nothing.
    FindRequest offered;
    // Stands in for the dialog: it copies the request it is handed, and returning false means
    // cancelled.
    form.Uses().runFindDialog = [&](QWidget*, FindRequest& request) {
        offered = request;
        return false;
    };
    // Row 3 does not match the last find, so a search run by mistake would move the selection to
    // rows 0 and 2.
    UserSelects(form, 3);
    FindAction(form)->trigger();
    EXPECT_EQ(offered.query.text, form.LastFind().query.text);
    EXPECT_EQ(SelectedRows(form), (std::vector<int>{3}));
}
