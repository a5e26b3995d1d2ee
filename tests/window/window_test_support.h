// What the window tests share: mail folders, a message box log and a user's click.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTableView>
#include <string>
#include <vector>

#include "header_list_box.h"
#include "message_box.h"
#include "main_window.h"
#include "main_window_probe.h"
#include "temp_folder.h"

namespace window_test {

// The window's parts, as its probe gives them.
inline toolkit::HeaderListBox* MailList(const MainWindow& w) { return MainWindowProbe::MailList(w); }
inline QPlainTextEdit* BodyView(const MainWindow& w) { return MainWindowProbe::BodyView(w); }
inline QLabel* HelpLabel(const MainWindow& w) { return MainWindowProbe::HelpLabel(w); }
inline QFrame* ViewPanel(const MainWindow& w) { return MainWindowProbe::ViewPanel(w); }
inline QFrame* PrintButtonPanel(const MainWindow& w) { return MainWindowProbe::PrintButtonPanel(w); }
inline toolkit::SplitterBar* Splitter(const MainWindow& w) { return MainWindowProbe::Splitter(w); }
inline QPushButton* ShowSubjectsButton(const MainWindow& w) { return MainWindowProbe::ShowSubjectsButton(w); }
inline QPushButton* FirstLayoutButton(const MainWindow& w) { return MainWindowProbe::FirstLayoutButton(w); }
inline QPushButton* ShowBodyButton(const MainWindow& w) { return MainWindowProbe::ShowBodyButton(w); }
inline QPushButton* PrintButton(const MainWindow& w) { return MainWindowProbe::PrintButton(w); }
inline QPushButton* CloseButton(const MainWindow& w) { return MainWindowProbe::CloseButton(w); }
inline QMenu* ListMenu(const MainWindow& w) { return MainWindowProbe::ListMenu(w); }
inline QMenu* BodyMenu(const MainWindow& w) { return MainWindowProbe::BodyMenu(w); }
inline QTimer* ReadmeTimer(const MainWindow& w) { return MainWindowProbe::ReadmeTimer(w); }
inline QAction* SelectAllMailsAction(const MainWindow& w) { return MainWindowProbe::SelectAllMailsAction(w); }
inline QAction* CopyMailRowsAction(const MainWindow& w) { return MainWindowProbe::CopyMailRowsAction(w); }
inline QAction* SortByDateAction(const MainWindow& w) { return MainWindowProbe::SortByDateAction(w); }
inline QAction* SortByNameAction(const MainWindow& w) { return MainWindowProbe::SortByNameAction(w); }
inline QAction* SortBySubjectAction(const MainWindow& w) { return MainWindowProbe::SortBySubjectAction(w); }
inline QAction* SortByAddressAction(const MainWindow& w) { return MainWindowProbe::SortByAddressAction(w); }
inline QAction* PrintMailsAction(const MainWindow& w) { return MainWindowProbe::PrintMailsAction(w); }
inline QAction* CopyBodyTextAction(const MainWindow& w) { return MainWindowProbe::CopyBodyTextAction(w); }
inline QAction* SelectBodyTextAction(const MainWindow& w) { return MainWindowProbe::SelectBodyTextAction(w); }
inline QAction* ShowSubjectsAction(const MainWindow& w) { return MainWindowProbe::ShowSubjectsAction(w); }
inline QAction* FirstLayoutAction(const MainWindow& w) { return MainWindowProbe::FirstLayoutAction(w); }
inline QAction* ShowBodyAction(const MainWindow& w) { return MainWindowProbe::ShowBodyAction(w); }
inline QAction* ShowReadmeAction(const MainWindow& w) { return MainWindowProbe::ShowReadmeAction(w); }
inline QAction* PrintReadmeAction(const MainWindow& w) { return MainWindowProbe::PrintReadmeAction(w); }
inline QAction* FindAction(const MainWindow& w) { return MainWindowProbe::FindAction(w); }
inline QAction* OpenFolderAction(const MainWindow& w) { return MainWindowProbe::OpenFolderAction(w); }
inline QAction* AttachmentsAction(const MainWindow& w) { return MainWindowProbe::AttachmentsAction(w); }
inline void EndReadme(MainWindow& w) { return MainWindowProbe::EndReadme(w); }
inline void LayoutButtons(MainWindow& w) { return MainWindowProbe::LayoutButtons(w); }
inline void FillMailList(MainWindow& w, std::optional<int32_t> keep) { return MainWindowProbe::FillMailList(w, keep); }

// A dialog's control, found by the name of its role as a user's tool would.
template <typename T>
T* Part(const QObject* dialog, const char* name) {
    // findChild searches the whole tree below dialog and needs both the object name and the type T
    // to match. A miss is recorded as a test failure but does not end the test, so the caller
    // still gets null and must check it before use.
    T* part = dialog->findChild<T*>(QString::fromLatin1(name));
    if (!part) ADD_FAILURE() << "no " << name;
    return part;
}

struct Message {
    std::string caption, text;
};

// Collects the message boxes instead of showing them.
class MessageLog {
public:
    // The hook calls back into this object through the captured pointer, so a log must stay where
    // it was made. Make it before the window under test, so that boxes raised while the window is
    // built or destroyed are caught too.
    MessageLog()
        : hook_([this](toolkit::MessageKind, const std::string& caption, const std::string& text) {
              messages.push_back({caption, text});
          }) {}
    std::vector<Message> messages;

private:
    // Declared after messages, so it is built last and destroyed first: the hook goes while the
    // vector it fills is still alive.
    toolkit::ScopedMessageBoxHook hook_;
};

// Builds a mail in its raw form: three header lines, the empty line that ends the header, then the
// body with a line end added. Nothing is escaped, and name serves both as the quoted display name
// and as the part before the @, so it should be a plain word.
inline std::string Mail(const std::string& subject, const std::string& name, const std::string& date,
                 const std::string& body) {
    return "From: \"" + name + "\" <" + name + "@example.jp>\r\nSubject: " + subject + "\r\nDate: " + date +
           "\r\n\r\n" + body + "\r\n";
}

// Five mails whose date order differs from their name order.
inline void WriteFolder(const TempFolder& folder) {
    // By file name the subjects read Third, First, Fifth, Second, Fourth; by date they read First
    // to Fifth, that is files b, d, a, e, c. The senders run alphabetically by date too, so an
    // order by sender looks the same as one by date.
    folder.Write("a.qib", Mail("Third", "carol", "3 Jan 2003 00:00:00 +0900", "body three"));
    folder.Write("b.qib", Mail("First", "alice", "1 Jan 2003 00:00:00 +0900", "body one"));
    folder.Write("c.qib", Mail("Fifth", "eve", "5 Jan 2003 00:00:00 +0900", "body five"));
    folder.Write("d.qib", Mail("Second", "bob", "2 Jan 2003 00:00:00 +0900", "body two"));
    folder.Write("e.qib", Mail("Fourth", "dave", "4 Jan 2003 00:00:00 +0900", "body four"));
}

// Line ends come back as \n alone, so compare with that even for a body written with \r\n.
inline QString Memo(const MainWindow& form) { return BodyView(form)->toPlainText(); }

inline std::vector<std::string> Subjects(const MainWindow& form) {
    std::vector<std::string> out;
    for (int i = 0; i < MailList(form)->Count(); ++i) {
        const std::string_view row = MailList(form)->RowText(i);
        // The subject is the row's text up to the first semicolon: "First;alice" gives "First".
        // Without one, find returns npos and substr keeps the whole row. A subject that itself
        // holds a semicolon is cut there.
        out.emplace_back(row.substr(0, row.find(';')));
    }
    return out;
}

// Lets the events through until the window's folder job (a read, a large
// sort, a body search) has ended and told the window.
inline void WaitForJob(MainWindow& form) {
    while (form.FolderModel().Busy()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // One more pass for what was posted as the job ended, so that the window has dealt with it
    // before the caller looks.
    QApplication::processEvents();
}

// A user's click on a row.
inline void UserSelects(MainWindow& form, int row) {
    if (!form.isVisible()) {
        form.show();
        QApplication::processEvents();
    }
    auto* view = MailList(form)->view();
    const QModelIndex index = view->model()->index(row, 0);
    // visualRect is relative to the viewport: for a row scrolled out of sight its centre would lie
    // outside, and the click would miss.
    view->scrollTo(index);
    // The click passes through the view's own mouse handling. A cell at y 40 and 20 high is
    // clicked at y 49, as QRect counts its bottom as 59.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

}  // namespace window_test
