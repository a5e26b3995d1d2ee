// What the window tests share: mail folders, a message box log and a user's click.
#pragma once

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTableView>
#include <string>
#include <vector>

#include "header_list_box.h"
#include "message_box.h"
#include "qibvp.h"
#include "temp_folder.h"

namespace window_test {

struct Message {
    std::string caption, text;
};

// Collects the message boxes instead of showing them.
class MessageLog {
public:
    MessageLog()
        : hook_([this](toolkit::MessageKind, const std::string& caption, const std::string& text) {
              messages.push_back({caption, text});
          }) {}
    std::vector<Message> messages;

private:
    toolkit::ScopedMessageBoxHook hook_;
};

inline std::string Mail(const std::string& subject, const std::string& name, const std::string& date,
                 const std::string& body) {
    return "From: \"" + name + "\" <" + name + "@example.jp>\r\nSubject: " + subject + "\r\nDate: " + date +
           "\r\n\r\n" + body + "\r\n";
}

// Five mails whose date order differs from their name order.
inline void WriteFolder(const TempFolder& folder) {
    folder.Write("a.qib", Mail("Third", "carol", "3 Jan 2003 00:00:00 +0900", "body three"));
    folder.Write("b.qib", Mail("First", "alice", "1 Jan 2003 00:00:00 +0900", "body one"));
    folder.Write("c.qib", Mail("Fifth", "eve", "5 Jan 2003 00:00:00 +0900", "body five"));
    folder.Write("d.qib", Mail("Second", "bob", "2 Jan 2003 00:00:00 +0900", "body two"));
    folder.Write("e.qib", Mail("Fourth", "dave", "4 Jan 2003 00:00:00 +0900", "body four"));
}

inline QString Memo(const TForm1& form) { return form.MmoHonbun->toPlainText(); }

inline std::vector<std::string> Subjects(const TForm1& form) {
    std::vector<std::string> out;
    for (int i = 0; i < form.LBoxHedder->Count(); ++i) {
        const std::string_view row = form.LBoxHedder->RowText(i);
        out.emplace_back(row.substr(0, row.find(';')));
    }
    return out;
}

// Lets the events through until the window's folder job (a read, a large
// sort, a body search) has ended and told the window.
inline void WaitForJob(TForm1& form) {
    while (form.FolderModel().Busy()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QApplication::processEvents();
}

// A user's click on a row.
inline void UserSelects(TForm1& form, int row) {
    if (!form.isVisible()) {
        form.show();
        QApplication::processEvents();
    }
    auto* view = form.LBoxHedder->view();
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

}  // namespace window_test
