// The main window's controls, commands and menus.
#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <iterator>

#include "button_glyphs.h"
#include "design_window.h"
#include "header_list_box.h"
#include "hint_tracker.h"
#include "main_window.h"
#include "messages.h"
#include "qt_text.h"
#include "sjis_unicode.h"
#include "splitter_bar.h"

using toolkit::DesignFont;

namespace {

// Literals in this file are UTF-8. Texts from messages.h are Shift_JIS and need
// toolkit::SjisToQString instead, as the window title does.
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// The border is made of contents margins: a layout set on the panel stays inside them, so the
// panel's own background shows as a frame of that width. A border of 0 leaves the margins alone.
// The panel belongs to its parent, and its fill is on so that a colour given by SetBackground
// shows.
QFrame* Panel(QWidget* parent, const char* name, int border = 0) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(Text(name));
    panel->setFrameStyle(QFrame::NoFrame);
    panel->setLineWidth(0);
    if (border > 0) panel->setContentsMargins(border, border, border, border);
    panel->setAutoFillBackground(true);
    return panel;
}

// Sets two palette roles because plain widgets and labels paint Window while text views paint
// Base. The palette starts as a copy of the widget's own, so its other colours stay as they were.
void SetBackground(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::Base, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

const QColor kButtonFace = QColor(240, 240, 240);

}  // namespace

// Run this before BuildActions and BuildMenus, which connect to the body view, the list and the
// buttons made here. viewPanel_ stacks four parts from top to bottom: the pane area, a thin rule,
// the bar of layout buttons and the bottom bar with print, help and close.
void MainWindow::BuildControls() {
    setWindowTitle(toolkit::SjisToQString(messages::AppTitle()));
    resize(750, 550);
    setFont(DesignFont("ＭＳ ゴシック", 15));
    SetBackground(this, kButtonFace);
    // An installed program reads the folder the user chooses, not its own.
    setStatusTip(Text(installed_ ? ".qib の形式の、過去ログを見るためのビューワーです。＃"
                                   " qib ファイルのフォルダは「フォルダを開く」(Ctrl+O) で選べます。"
                                 : ".qib の形式の、過去ログを見るためのビューワーです。＃"
                                   " qib ファイルはこのビューワーと同じフォルダに入れてください。"));

    auto* windowLayout = new QVBoxLayout(this);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    viewPanel_ = Panel(this, "viewPanel", 3);
    SetBackground(viewPanel_, QColor(0, 64, 128));
    windowLayout->addWidget(viewPanel_);
    auto* hyoujiLayout = new QVBoxLayout(viewPanel_);
    hyoujiLayout->setContentsMargins(0, 0, 0, 0);  // the panel's own 3-pixel border
    hyoujiLayout->setSpacing(0);

    // List, splitter and body are placed by hand so the list width is exact.
    paneArea_ = new QWidget(viewPanel_);
    // paneArea_ has no layout, so nothing moves its children when its size changes; the window has
    // to see its events to place them.
    paneArea_->installEventFilter(this);
    // The stretch of 1 gives the panes the height the fixed parts leave. At the first size that is
    // 550 less the 3-pixel border twice, less 4, 17 and 40 for the rule and the two bars: 483
    // pixels.
    hyoujiLayout->addWidget(paneArea_, 1);

    mailList_ = new toolkit::HeaderListBox(paneArea_);
    mailList_->setObjectName(QStringLiteral("mailList"));
    mailList_->SetBackground(QColor(206, 241, 205));
    mailList_->SetItemFont(DesignFont("ＭＳ ゴシック", 15));
    mailList_->SetHeaderFont(DesignFont("ＭＳ ゴシック", 15));
    mailList_->SetHeaderHeight(17);
    mailList_->SetRowHeight(16);
    mailList_->setFocusPolicy(Qt::StrongFocus);
    mailList_->view()->setFocusPolicy(Qt::StrongFocus);
    mailList_->setStatusTip(Text("メールの表題を表示します。＃ダブルクリックで最大幅で表示します"));
    // The captions are turned into Shift_JIS for the list. The columns are subject, date, sender
    // and address in this order, and sectionClicked hands SortByColumn a section number, so check
    // that method when columns are moved or added.
    mailList_->SetSections({
        {toolkit::SjisFromUtf8("題目"), 196, 10, 0, Qt::AlignLeft},
        {toolkit::SjisFromUtf8("日付"), 80, 10, 80, Qt::AlignHCenter},
        {toolkit::SjisFromUtf8("送者"), 100, 10, 1000, Qt::AlignHCenter},
        {toolkit::SjisFromUtf8("番地"), 100, 10, 0, Qt::AlignLeft},
    });
    mailList_->AddRow({});  // one empty row until the first fill

    splitter_ = new toolkit::SplitterBar(paneArea_);
    splitter_->setObjectName(QStringLiteral("splitter"));
    splitter_->setFixedWidth(4);
    // No layout follows the splitter, so each drag passes its horizontal distance to DragSplitter,
    // which has to move the panes.
    connect(splitter_, &toolkit::SplitterBar::dragged, this, [this](int dx) { DragSplitter(dx); });

    bodyView_ = new QPlainTextEdit(paneArea_);
    bodyView_->setObjectName(QStringLiteral("bodyView"));
    bodyView_->setReadOnly(true);
    bodyView_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // With the bar kept on, the text width is the same for short and long mails, so lines don't
    // wrap differently when the bar would come or go.
    bodyView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    bodyView_->setFocusPolicy(Qt::StrongFocus);
    // setReadOnly chooses interaction flags itself, so this has to follow it; set earlier,
    // keyboard selection could be lost again.
    bodyView_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    bodyView_->setStatusTip(Text("メールの本文を表示します＃ダブルクリックで最大幅で表示します"));
    SetBackground(bodyView_, QColor(227, 224, 185));
    // Mouse events over the text go to the viewport, not to bodyView_ itself, so the filter sits
    // there.
    bodyView_->viewport()->installEventFilter(this);
    viewPanel_->installEventFilter(this);

    buttonRule_ = Panel(viewPanel_, "buttonRule");
    buttonRule_->setFixedHeight(4);
    // Panel() has just set no frame and a line width of 0, so the raised one-pixel line must be
    // set after it.
    buttonRule_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    buttonRule_->setLineWidth(1);
    SetBackground(buttonRule_, kButtonFace);
    hyoujiLayout->addWidget(buttonRule_);

    layoutButtonBar_ = Panel(viewPanel_, "layoutButtonBar");
    layoutButtonBar_->setFixedHeight(17);
    SetBackground(layoutButtonBar_, kButtonFace);
    // The bar has no layout either. Its buttons get their places from LayoutButtons, which a
    // resize of the bar has to bring about.
    layoutButtonBar_->installEventFilter(this);
    hyoujiLayout->addWidget(layoutButtonBar_);
    // The loop goes over the addresses of the members, so each new button is stored in its field.
    // The first entry spells out std::pair so that the type of the braced list can be deduced. The
    // captions come later, from the actions in BuildActions.
    for (auto [button, name] : {std::pair{&showSubjectsButton_, "showSubjectsButton"}, {&firstLayoutButton_, "firstLayoutButton"}, {&showBodyButton_, "showBodyButton"}}) {
        *button = new QPushButton(layoutButtonBar_);
        (*button)->setObjectName(Text(name));
        (*button)->setFont(DesignFont("ＭＳ Ｐゴシック", 13));
        (*button)->setFixedHeight(17);
    }

    bottomBar_ = Panel(viewPanel_, "bottomBar");
    bottomBar_->setFixedHeight(40);
    SetBackground(bottomBar_, kButtonFace);
    hyoujiLayout->addWidget(bottomBar_);
    // The side panels are fixed at 113 and 118 pixels and the help panel takes the rest. At the
    // first size the bar is 744 wide, 750 less the border twice, which leaves 513 for the help.
    auto* btmLayout = new QHBoxLayout(bottomBar_);
    btmLayout->setContentsMargins(0, 0, 0, 0);
    btmLayout->setSpacing(0);

    printButtonPanel_ = Panel(bottomBar_, "printButtonPanel");
    printButtonPanel_->setFixedWidth(113);
    btmLayout->addWidget(printButtonPanel_);
    printButton_ = new QPushButton(toolkit::PrinterGlyph(), Text("印刷"), printButtonPanel_);
    printButton_->setObjectName(QStringLiteral("printButton"));
    // Placed by hand, as the panel has no layout: 7 + 90 leaves 16 of the 113 pixels free on the
    // right, and 4 + 30 leaves 6 of the bar's 40 below. A longer caption or larger icon doesn't
    // widen the button.
    printButton_->setGeometry(7, 4, 90, 30);

    helpPanel_ = Panel(bottomBar_, "helpPanel", 1);
    SetBackground(helpPanel_, QColor(0, 0, 128));
    btmLayout->addWidget(helpPanel_, 1);
    auto* helpLayout = new QVBoxLayout(helpPanel_);
    helpLayout->setContentsMargins(0, 0, 0, 0);
    helpLabel_ = new QLabel(helpPanel_);
    helpLabel_->setObjectName(QStringLiteral("helpLabel"));
    helpLabel_->setFont(DesignFont("ＭＳ Ｐゴシック", 13));
    // Hints wrap within a fixed height of 38 pixels, the bar's 40 less the help panel's one-pixel
    // border twice; lines beyond that are cut off, so keep hints short.
    helpLabel_->setWordWrap(true);
    helpLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetBackground(helpLabel_, QColor(0, 255, 255));
    helpLabel_->setStatusTip(Text("マウスカーソルの下の物の説明を表示します。＃QIBビューワ Qt版"));
    helpLayout->addWidget(helpLabel_);

    closeButtonPanel_ = Panel(bottomBar_, "closeButtonPanel");
    closeButtonPanel_->setFixedWidth(118);
    btmLayout->addWidget(closeButtonPanel_);
    closeButton_ = new QPushButton(toolkit::CloseGlyph(), Text("閉じる(&C)"), closeButtonPanel_);
    closeButton_->setObjectName(QStringLiteral("closeButton"));
    closeButton_->setGeometry(7, 4, 100, 30);
    closeButton_->setStatusTip(Text("メールビューワーを終了します。"));
    // The button and the quit shortcut both go through QWidget::close, so the window gets the same
    // close event from either.
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);

    // Keyboard users reach the list and the body first, then the buttons.
    QWidget* const order[] = {mailList_->view(), bodyView_, showSubjectsButton_, firstLayoutButton_, showBodyButton_, printButton_, closeButton_};
    // Each call puts one widget behind the one before it, so the pairs must run in this order to
    // form a single chain; seven widgets take six calls, from index 1.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    readmeTimer_ = new QTimer(this);
    readmeTimer_->setObjectName(QStringLiteral("readmeTimer"));
    // 10000 ms are the ten seconds that the read-me's hint in BuildMenus promises, so change both
    // together. The timer is set up here but not started.
    readmeTimer_->setInterval(10000);
    connect(readmeTimer_, &QTimer::timeout, this, [this] { Guarded([this] { EndReadme(); }); });

    // Slots that run the window's own work go through Guarded, here and in BuildActions; keep to
    // that when adding one.
    connect(mailList_, &toolkit::HeaderListBox::userSelectionChanged, this,
            [this] { Guarded([this] { ShowCurrentMail(); }); });
    connect(mailList_, &toolkit::HeaderListBox::sectionClicked, this,
            [this](int section) { Guarded([this, section] { SortByColumn(section); }); });
    // showSubjectsAction_ is made later, in BuildActions. The lambda reads the field when the
    // double click comes, whereas connecting to the action directly would need it to exist now.
    connect(mailList_, &toolkit::HeaderListBox::doubleClicked, this, [this] { showSubjectsAction_->trigger(); });
}

// Makes a command owned by actions_, which must therefore exist already. A Qt shortcut works once
// its action has been added to a widget, so addAction on the window is what makes the key live;
// commands that appear in no menu still answer to it. Pass "" for no shortcut or no hint, not
// null, since the first character of shortcut is read.
QAction* MainWindow::MakeAction(const char* name, const char* caption, const char* hint, const char* shortcut) {
    auto* action = new QAction(Text(caption), actions_);
    action->setObjectName(Text(name));
    action->setStatusTip(Text(hint));
    if (*shortcut) action->setShortcut(QKeySequence(Text(shortcut)));
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    return action;
}

// Makes the commands first, then connects them, then ties the buttons to them. Shortcut, menu item
// and button all end in the same QAction, so a command's work is connected in one place.
void MainWindow::BuildActions() {
    // Must come before the first MakeAction, which takes it as the parent.
    actions_ = new QObject(this);
    actions_->setObjectName(QStringLiteral("actions"));
    selectAllMailsAction_ = MakeAction("selectAllMailsAction", "全選択", "題目の全項を選択します", "Ctrl+Shift+A");
    copyMailRowsAction_ = MakeAction("copyMailRowsAction", "コピー", "題目の選択されている部分をクリップボードにコピーします",
                           "Ctrl+Shift+C");
    sortByDateAction_ = MakeAction("sortByDateAction", "日付でソート", "メールリストを日付で古い順に並べ替えます",
                           "Ctrl+Shift+D");
    sortByNameAction_ = MakeAction("sortByNameAction", "名前でソート", "メールリストを名前で並べ替えます", "Ctrl+Shift+N");
    sortBySubjectAction_ = MakeAction("sortBySubjectAction", "題目でソート", "", "Ctrl+Shift+I");
    // Ctrl+Shift+N belongs to the name sort; two actions on one key would run neither.
    sortByAddressAction_ = MakeAction("sortByAddressAction", "番地でソート", "メールリストを番地で並べ替えます",
                               "Ctrl+Shift+B");
    printMailsAction_ = MakeAction("printMailsAction", "印刷", "選択されているメールの印刷を行います。＃QIBビューワ Qt版",
                          "Ctrl+Shift+P");
    // Plain Ctrl+C and Ctrl+A belong to the body, and the list's copy and select take Shift as
    // well. Since these shortcuts hold for the whole window, the two pairs could not share keys.
    copyBodyTextAction_ = MakeAction("copyBodyTextAction", "コピー", "本文の選択している文字列をコピーします", "Ctrl+C");
    selectBodyTextAction_ = MakeAction("selectBodyTextAction", "全文選択", "本文の全文を選択します", "Ctrl+A");
    showSubjectsAction_ = MakeAction("showSubjectsAction", "題目表示", "題目と日付と名前を表示するようにします", "");
    firstLayoutAction_ = MakeAction("firstLayoutAction", "最初の表示", "題目だけを表示するようにします", "");
    showBodyAction_ = MakeAction("showBodyAction", "本文表示", "本文だけを表示するようにします", "");
    showReadmeAction_ = MakeAction("showReadmeAction", "このアプリについて", "", "Ctrl+H");
    printReadmeAction_ = MakeAction("printReadmeAction", "説明文を印刷", "", "Ctrl+Shift+H");
    findAction_ = MakeAction("findAction", "検索...",
                        "題目・送者・番地・本文からメールを探して選択します。＃選択したメールはそのまま印刷できます",
                        "Ctrl+Shift+F");
    openFolderAction_ = MakeAction("openFolderAction", "フォルダを開く...",
                              "別のフォルダを選んで、そのメールを一覧に表示します。＃このウィンドウのまま切り替わります",
                              "Ctrl+O");
    attachmentsAction_ = MakeAction("attachmentsAction", "添付ファイル...",
                          "このメールの添付ファイルを一覧にして、保存したり開いたりします。＃"
                          "保存先のファイルは上書きしません",
                          "Ctrl+Shift+T");
    // No mail is shown while the window is being built. Disabling the command also silences its
    // shortcut and greys its entry in both menus.
    attachmentsAction_->setEnabled(false);

    // For handlers without arguments. The method pointer is captured by value because bind's
    // parameter is gone when the action fires. The sort commands need an order to pass to Resort,
    // so they have lambdas of their own.
    const auto bind = [this](QAction* action, void (MainWindow::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    };
    bind(selectAllMailsAction_, &MainWindow::SelectAllMails);
    bind(copyMailRowsAction_, &MainWindow::CopyMailRows);
    connect(sortByDateAction_, &QAction::triggered, this, [this] { Guarded([this] { Resort(DateOrder); }); });
    connect(sortByNameAction_, &QAction::triggered, this, [this] { Guarded([this] { Resort(NameOrder); }); });
    connect(sortBySubjectAction_, &QAction::triggered, this, [this] { Guarded([this] { Resort(SubjectOrder); }); });
    connect(sortByAddressAction_, &QAction::triggered, this, [this] { Guarded([this] { Resort(AddressOrder); }); });
    // These two go straight to slots of the text view, so bodyView_ must have been made by now.
    connect(copyBodyTextAction_, &QAction::triggered, bodyView_, &QPlainTextEdit::copy);
    connect(selectBodyTextAction_, &QAction::triggered, bodyView_, &QPlainTextEdit::selectAll);
    bind(showSubjectsAction_, &MainWindow::ShowSubjectsLayout);
    bind(firstLayoutAction_, &MainWindow::ShowFirstLayout);
    bind(showBodyAction_, &MainWindow::ShowBodyLayout);
    bind(showReadmeAction_, &MainWindow::ShowReadme);
    bind(printMailsAction_, &MainWindow::PrintMails);
    bind(printReadmeAction_, &MainWindow::PrintReadme);
    bind(findAction_, &MainWindow::AskAndFind);
    bind(openFolderAction_, &MainWindow::AskAndOpenFolder);
    bind(attachmentsAction_, &MainWindow::ShowAttachments);

    // The desktop's key to quit (Ctrl+Q) closes the window, as its close box does.
    auto* quit = new QAction(this);
    quit->setObjectName(QStringLiteral("QuitShortcut"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));  // Cmd+Q on a Mac
    quit->setShortcutContext(Qt::WindowShortcut);
    addAction(quit);
    connect(quit, &QAction::triggered, this, &QWidget::close);

    // Buttons bound to commands take their caption and hint.
    for (auto [button, action] : {std::pair{showSubjectsButton_, showSubjectsAction_}, {firstLayoutButton_, firstLayoutAction_}, {showBodyButton_, showBodyAction_}, {printButton_, printMailsAction_}}) {
        // The print button keeps the caption and glyph it was made with; the three layout buttons
        // were made without a caption.
        if (button != printButton_) button->setText(action->text());
        // Text and hint are copied once. A later change to the action, its enabled state included,
        // doesn't reach the button, though a click on a disabled action's button does nothing.
        button->setStatusTip(action->statusTip());
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
    }
}

// Needs both earlier steps: the menus share the actions of BuildActions and open over the controls
// of BuildControls. As the same QAction objects stand in the menus, enabling or disabling a
// command shows there without further work.
void MainWindow::BuildMenus() {
    hints_ = new toolkit::HintTracker(this);
    listMenu_ = new QMenu(this);
    listMenu_->setObjectName(QStringLiteral("listMenu"));
    listMenu_->addActions({selectAllMailsAction_, copyMailRowsAction_, findAction_, openFolderAction_});
    listMenu_->addSeparator();
    listMenu_->addActions({sortByDateAction_, sortByNameAction_, sortBySubjectAction_, sortByAddressAction_, printMailsAction_, attachmentsAction_});

    bodyMenu_ = new QMenu(this);
    bodyMenu_->setObjectName(QStringLiteral("bodyMenu"));
    bodyMenu_->addActions({selectBodyTextAction_, copyBodyTextAction_, attachmentsAction_});
    bodyMenu_->addSeparator();
    // These two items carry hints of their own, so they stand in for their
    // commands; the shortcut is shown, not registered a second time.
    for (auto [action, hint] : {std::pair{showReadmeAction_, "添付の QIBV.TXT を１０秒間表示します"},
                                {printReadmeAction_, "添付の QIBV.TXT を印刷します"}}) {
        // Qt draws what follows the tab in the menu's shortcut column, so "Ctrl+H" lines up with
        // the real shortcuts without being one. Setting it as a shortcut here would make the key
        // ambiguous, and neither action would run.
        auto* item = new QAction(action->text() + QLatin1Char('\t') + action->shortcut().toString(QKeySequence::NativeText),
                                 bodyMenu_);
        // Gives names such as "showReadmeActionItem", distinct from the command's own.
        item->setObjectName(action->objectName() + QStringLiteral("Item"));
        item->setStatusTip(Text(hint));
        // The item passes the click on, so the work stays with the command. Its text is a copy,
        // made now, and doesn't follow later changes.
        connect(item, &QAction::triggered, action, &QAction::trigger);
        bodyMenu_->addAction(item);
    }
    hints_->TrackMenu(listMenu_);
    hints_->TrackMenu(bodyMenu_);

    // The whole list box, header included, carries listMenu_.
    for (QWidget* part : {static_cast<QWidget*>(mailList_->view()), static_cast<QWidget*>(mailList_->view()->header())}) {
        part->setContextMenuPolicy(Qt::CustomContextMenu);
        // A scrolling view reports the position relative to its viewport, which starts below the
        // header. Mapped from the view itself, the menu would open too high by the header's 17
        // pixels.
        QWidget* origin = part == mailList_->view() ? mailList_->view()->viewport() : part;
        connect(part, &QWidget::customContextMenuRequested, this,
                [this, origin](const QPoint& pos) { listMenu_->popup(origin->mapToGlobal(pos)); });
    }
    bodyView_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bodyView_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { bodyMenu_->popup(bodyView_->mapToGlobal(pos)); });
}

