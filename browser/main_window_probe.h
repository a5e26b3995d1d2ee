// The main window's parts for its tests and benchmarks, which press its
// buttons, read its list and body and fire what a timer or a resize would.
#pragma once

#include <optional>

#include "main_window.h"

struct MainWindowProbe {
    static toolkit::HeaderListBox* MailList(const MainWindow& w) { return w.mailList_; }
    static QPlainTextEdit* BodyView(const MainWindow& w) { return w.bodyView_; }
    static QLabel* HelpLabel(const MainWindow& w) { return w.helpLabel_; }
    static QFrame* ViewPanel(const MainWindow& w) { return w.viewPanel_; }
    static QFrame* PrintButtonPanel(const MainWindow& w) { return w.printButtonPanel_; }
    static toolkit::SplitterBar* Splitter(const MainWindow& w) { return w.splitter_; }
    static QPushButton* ShowSubjectsButton(const MainWindow& w) { return w.showSubjectsButton_; }
    static QPushButton* FirstLayoutButton(const MainWindow& w) { return w.firstLayoutButton_; }
    static QPushButton* ShowBodyButton(const MainWindow& w) { return w.showBodyButton_; }
    static QPushButton* PrintButton(const MainWindow& w) { return w.printButton_; }
    static QPushButton* CloseButton(const MainWindow& w) { return w.closeButton_; }
    static QMenu* ListMenu(const MainWindow& w) { return w.listMenu_; }
    static QMenu* BodyMenu(const MainWindow& w) { return w.bodyMenu_; }
    static QTimer* ReadmeTimer(const MainWindow& w) { return w.readmeTimer_; }

    static QAction* SelectAllMailsAction(const MainWindow& w) { return w.selectAllMailsAction_; }
    static QAction* CopyMailRowsAction(const MainWindow& w) { return w.copyMailRowsAction_; }
    static QAction* SortByDateAction(const MainWindow& w) { return w.sortByDateAction_; }
    static QAction* SortByNameAction(const MainWindow& w) { return w.sortByNameAction_; }
    static QAction* SortBySubjectAction(const MainWindow& w) { return w.sortBySubjectAction_; }
    static QAction* SortByAddressAction(const MainWindow& w) { return w.sortByAddressAction_; }
    static QAction* PrintMailsAction(const MainWindow& w) { return w.printMailsAction_; }
    static QAction* CopyBodyTextAction(const MainWindow& w) { return w.copyBodyTextAction_; }
    static QAction* SelectBodyTextAction(const MainWindow& w) { return w.selectBodyTextAction_; }
    static QAction* ShowSubjectsAction(const MainWindow& w) { return w.showSubjectsAction_; }
    static QAction* FirstLayoutAction(const MainWindow& w) { return w.firstLayoutAction_; }
    static QAction* ShowBodyAction(const MainWindow& w) { return w.showBodyAction_; }
    static QAction* ShowReadmeAction(const MainWindow& w) { return w.showReadmeAction_; }
    static QAction* PrintReadmeAction(const MainWindow& w) { return w.printReadmeAction_; }
    static QAction* FindAction(const MainWindow& w) { return w.findAction_; }
    static QAction* OpenFolderAction(const MainWindow& w) { return w.openFolderAction_; }
    static QAction* AttachmentsAction(const MainWindow& w) { return w.attachmentsAction_; }

    // What the read-me's timer does when it runs out.
    static void EndReadme(MainWindow& w) { w.EndReadme(); }
    // What a resize of the layout buttons' bar does.
    static void LayoutButtons(MainWindow& w) { w.LayoutButtons(); }
    // The list filled again from the rows, keeping the mail of that folder position current.
    static void FillMailList(MainWindow& w, std::optional<int32_t> keep) { w.FillMailList(keep); }
};
