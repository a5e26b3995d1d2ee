#include "main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <new>
#include <system_error>
#include <utility>

#include "app_printer.h"
#include "design_window.h"
#include "errors.h"
#include "get_qib.h"
#include "header_list_box.h"
#include "hint_text.h"
#include "hint_tracker.h"
#include "mail_body.h"
#include "main_print_job.h"
#include "message_box.h"
#include "messages.h"
#include "open_target.h"
#include "qt_text.h"
#include "sjis_unicode.h"
#include "print_settings_dialog.h"
#include "printer_choice.h"
#include "screen_fit.h"
#include "settings_stream_error.h"
#include "splitter_bar.h"
#include "string_list.h"
#include "store_ini.h"
#include "strings_printer.h"
#include "text_file.h"
#include "uni2sj.h"
#include "viewer_settings.h"

using toolkit::DesignFont;

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

QFrame* Panel(QWidget* parent, const char* name, int border = 0) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(Text(name));
    panel->setFrameStyle(QFrame::NoFrame);
    panel->setLineWidth(0);
    if (border > 0) panel->setContentsMargins(border, border, border, border);
    panel->setAutoFillBackground(true);
    return panel;
}

void SetBackground(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::Base, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// A printer glyph for the print button; Qt draws its disabled state itself.
QIcon PrinterIcon() {
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(40, 40, 40));
    p.setBrush(Qt::white);
    p.drawRect(5, 1, 10, 7);
    p.setBrush(QColor(150, 150, 160));
    p.drawRect(1, 8, 18, 7);
    p.setBrush(Qt::white);
    p.drawRect(5, 13, 10, 6);
    p.drawLine(7, 16, 13, 16);
    return QIcon(pixmap);
}

// Memo text from lines joined by LF; a break carried inside a decoded line
// breaks it too. The bytes are let go as soon as they are converted.
QString MemoText(std::string joined) {
    // CR LF and CR become LF in place: no trail byte of Shift_JIS is a break.
    std::size_t to = 0;
    for (std::size_t from = 0; from < joined.size(); ++from) {
        const char c = joined[from];
        if (c == '\r' && from + 1 < joined.size() && joined[from + 1] == '\n') continue;
        joined[to++] = c == '\r' ? '\n' : c;
    }
    joined.resize(to);
    QString text = toolkit::SjisToQString(joined);
    std::string().swap(joined);
    // The memo's document costs some 400 bytes a paragraph. A huge body puts
    // its lines into paragraphs of a few dozen, broken inside by line
    // separators, which show, wrap, select and copy as line breaks do; only
    // the scroll bar then counts a paragraph not yet shown as one line, so
    // ordinary bodies keep a paragraph a line.
    constexpr qsizetype kGroupedFrom = 100'000;
    constexpr int kLinesPerParagraph = 64;
    if (text.count(u'\n') >= kGroupedFrom) {
        int line = 0;
        for (QChar* c = text.data(), *end = c + text.size(); c != end; ++c)
            if (*c == u'\n' && ++line % kLinesPerParagraph != 0) *c = QChar::LineSeparator;
    }
    return text;
}

const QColor kButtonFace = QColor(240, 240, 240);

// The busy cursor while a folder is read.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The memo costs some 400 bytes a line and 4 a character on top of the
// text; past these a body would take gigabytes, so it is not shown.
constexpr std::size_t kMostMemoLines = 1'000'000;
constexpr std::size_t kMostMemoBytes = 128u << 20;

bool FitsMemo(std::string_view text) {
    if (text.size() > kMostMemoBytes) return false;
    // A CR inside a decoded line breaks it in the memo too.
    const auto breaks = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n') +
                                                 std::count(text.begin(), text.end(), '\r'));
    return breaks < kMostMemoLines;
}

}  // namespace

MainWindow::MainWindow(const std::string& mailFolder, QWidget* parent)
    : MainWindow(mailFolder, PortableAppFiles(mailFolder), parent) {}

MainWindow::MainWindow(const std::string& folder, const AppFiles& files, QWidget* parent, BackgroundScan* startedScan)
    : QWidget(parent),
      StringsPrinter1(std::make_unique<TStringsPrinter>("StringsPrinter1")),
      ExecuteStringsPrint(&TFormStringsPrint::ExecuteStringsPrint),
      folderModel_(new MailFolderModel(this)),
      rows_(folderModel_->Table()) {
    seams_.readBody = [this](const std::string& path) {
        MailBodyAndAttachments body = MailBodyWithAttachments(path);
        attachmentCount_ = body.attachments;
        return std::move(body.text);
    };
    mailFolder_ = toolkit::WithTrailingSeparator(folder);
    if (startedScan && startedScan->Folder() == mailFolder_) startedScan_ = startedScan;
    settingsPath_ = files.iniPath;
    settingsReadPath_ = files.SettingsReadPath();
    readmePath_ = files.readmePath;
    installed_ = files.installed;
    setObjectName(QStringLiteral("mainWindow"));
    ApplyMainPrinterDesign(*StringsPrinter1);
    BuildControls();
    BuildActions();
    BuildMenus();
    connect(folderModel_, &MailFolderModel::folderOpened, this, [this] { Guarded([this] { ShowOpenedFolder(); }); });
    connect(folderModel_, &MailFolderModel::openFailed, this, &MainWindow::ShowOpenProblem);
    connect(folderModel_, &MailFolderModel::sorted, this, [this] { Guarded([this] { ShowSortedRows(); }); });
    connect(folderModel_, &MailFolderModel::findProgress, this, &MainWindow::ShowFindProgress);
    connect(folderModel_, &MailFolderModel::found, this,
            [this](const MailSearchResult& result, const MailFolderModel::Rows& searched) {
                Guarded([&] { SelectFound(result, searched); });
            });
    connect(folderModel_, &MailFolderModel::failed, this, [this](const std::exception_ptr& error) {
        Guarded([&] { std::rethrow_exception(error); });
    });
    connect(folderModel_, &MailFolderModel::busyChanged, this, &MainWindow::ShowJobState);
    ReadFirstFolder();
    rememberOpened_ = true;
}

MainWindow::~MainWindow() = default;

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
    paneArea_->installEventFilter(this);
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
    connect(splitter_, &toolkit::SplitterBar::dragged, this, [this](int dx) { DragSplitter(dx); });

    bodyView_ = new QPlainTextEdit(paneArea_);
    bodyView_->setObjectName(QStringLiteral("bodyView"));
    bodyView_->setReadOnly(true);
    bodyView_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    bodyView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    bodyView_->setFocusPolicy(Qt::StrongFocus);
    bodyView_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    bodyView_->setStatusTip(Text("メールの本文を表示します＃ダブルクリックで最大幅で表示します"));
    SetBackground(bodyView_, QColor(227, 224, 185));
    bodyView_->viewport()->installEventFilter(this);
    viewPanel_->installEventFilter(this);

    buttonRule_ = Panel(viewPanel_, "buttonRule");
    buttonRule_->setFixedHeight(4);
    buttonRule_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    buttonRule_->setLineWidth(1);
    SetBackground(buttonRule_, kButtonFace);
    hyoujiLayout->addWidget(buttonRule_);

    layoutButtonBar_ = Panel(viewPanel_, "layoutButtonBar");
    layoutButtonBar_->setFixedHeight(17);
    SetBackground(layoutButtonBar_, kButtonFace);
    layoutButtonBar_->installEventFilter(this);
    hyoujiLayout->addWidget(layoutButtonBar_);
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
    auto* btmLayout = new QHBoxLayout(bottomBar_);
    btmLayout->setContentsMargins(0, 0, 0, 0);
    btmLayout->setSpacing(0);

    printButtonPanel_ = Panel(bottomBar_, "printButtonPanel");
    printButtonPanel_->setFixedWidth(113);
    btmLayout->addWidget(printButtonPanel_);
    printButton_ = new QPushButton(PrinterIcon(), Text("印刷"), printButtonPanel_);
    printButton_->setObjectName(QStringLiteral("printButton"));
    printButton_->setGeometry(7, 4, 90, 30);

    helpPanel_ = Panel(bottomBar_, "helpPanel", 1);
    SetBackground(helpPanel_, QColor(0, 0, 128));
    btmLayout->addWidget(helpPanel_, 1);
    auto* helpLayout = new QVBoxLayout(helpPanel_);
    helpLayout->setContentsMargins(0, 0, 0, 0);
    helpLabel_ = new QLabel(helpPanel_);
    helpLabel_->setObjectName(QStringLiteral("helpLabel"));
    helpLabel_->setFont(DesignFont("ＭＳ Ｐゴシック", 13));
    helpLabel_->setWordWrap(true);
    helpLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetBackground(helpLabel_, QColor(0, 255, 255));
    helpLabel_->setStatusTip(Text("マウスカーソルの下の物の説明を表示します。＃QIBビューワ Qt版"));
    helpLayout->addWidget(helpLabel_);

    closeButtonPanel_ = Panel(bottomBar_, "closeButtonPanel");
    closeButtonPanel_->setFixedWidth(118);
    btmLayout->addWidget(closeButtonPanel_);
    closeButton_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), Text("閉じる(&C)"), closeButtonPanel_);
    closeButton_->setObjectName(QStringLiteral("closeButton"));
    closeButton_->setGeometry(7, 4, 100, 30);
    closeButton_->setStatusTip(Text("メールビューワーを終了します。"));
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);

    // Keyboard users reach the list and the body first, then the buttons.
    QWidget* const order[] = {mailList_->view(), bodyView_, showSubjectsButton_, firstLayoutButton_, showBodyButton_, printButton_, closeButton_};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    readmeTimer_ = new QTimer(this);
    readmeTimer_->setObjectName(QStringLiteral("readmeTimer"));
    readmeTimer_->setInterval(10000);
    connect(readmeTimer_, &QTimer::timeout, this, [this] { Guarded([this] { EndReadme(); }); });

    connect(mailList_, &toolkit::HeaderListBox::userSelectionChanged, this,
            [this] { Guarded([this] { ShowCurrentMail(); }); });
    connect(mailList_, &toolkit::HeaderListBox::sectionClicked, this,
            [this](int section) { Guarded([this, section] { SortByColumn(section); }); });
    connect(mailList_, &toolkit::HeaderListBox::doubleClicked, this, [this] { showSubjectsAction_->trigger(); });
}

QAction* MainWindow::MakeAction(const char* name, const char* caption, const char* hint, const char* shortcut) {
    auto* action = new QAction(Text(caption), actions_);
    action->setObjectName(Text(name));
    action->setStatusTip(Text(hint));
    if (*shortcut) action->setShortcut(QKeySequence(Text(shortcut)));
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    return action;
}

void MainWindow::BuildActions() {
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
    attachmentsAction_->setEnabled(false);

    const auto bind = [this](QAction* action, void (MainWindow::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    };
    bind(selectAllMailsAction_, &MainWindow::SelectAllMails);
    bind(copyMailRowsAction_, &MainWindow::CopyMailRows);
    connect(sortByDateAction_, &QAction::triggered, this, [this] { Guarded([this] { Resort(DateOrder); }); });
    connect(sortByNameAction_, &QAction::triggered, this, [this] { Guarded([this] { Resort(NameOrder); }); });
    connect(sortBySubjectAction_, &QAction::triggered, this, [this] { Guarded([this] { Resort(SubjectOrder); }); });
    connect(sortByAddressAction_, &QAction::triggered, this, [this] { Guarded([this] { Resort(AddressOrder); }); });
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
        if (button != printButton_) button->setText(action->text());
        button->setStatusTip(action->statusTip());
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
    }
}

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
        auto* item = new QAction(action->text() + QLatin1Char('\t') + action->shortcut().toString(QKeySequence::NativeText),
                                 bodyMenu_);
        item->setObjectName(action->objectName() + QStringLiteral("Item"));
        item->setStatusTip(Text(hint));
        connect(item, &QAction::triggered, action, &QAction::trigger);
        bodyMenu_->addAction(item);
    }
    hints_->TrackMenu(listMenu_);
    hints_->TrackMenu(bodyMenu_);

    // The whole list box, header included, carries listMenu_.
    for (QWidget* part : {static_cast<QWidget*>(mailList_->view()), static_cast<QWidget*>(mailList_->view()->header())}) {
        part->setContextMenuPolicy(Qt::CustomContextMenu);
        QWidget* origin = part == mailList_->view() ? mailList_->view()->viewport() : part;
        connect(part, &QWidget::customContextMenuRequested, this,
                [this, origin](const QPoint& pos) { listMenu_->popup(origin->mapToGlobal(pos)); });
    }
    bodyView_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bodyView_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { bodyMenu_->popup(bodyView_->mapToGlobal(pos)); });
}

template <typename F>
void MainWindow::Guarded(F&& command) {
    try {
        command();
    } catch (const std::exception& e) {
        toolkit::ShowErrorBox(this, e);
    }
}

void MainWindow::ReadFirstFolder() {
    readmeExists_ = toolkit::FileExists(readmePath_);
    NameFolder();

    connect(hints_, &toolkit::HintTracker::hintChanged, this, [this] { ShowHelpHint(); });

    MailScan scan;
    try {
        BackgroundScan* started = std::exchange(startedScan_, nullptr);
        scan = started ? started->Take(mailList_->ItemFontHeight())
                       : ScanMailFolder(mailFolder_, mailList_->ItemFontHeight());
    } catch (const std::bad_alloc&) {
        toolkit::ShowMessageBox(this, messages::NoMemoryCaption(), messages::NoMemoryText());
        closeOnShow_ = true;
        return;
    } catch (const toolkit::Error&) {
        scan.noMailFiles = true;  // a folder that cannot be listed holds no mail we can show
    }
    widths_ = scan.columnWidths;
    if (scan.noMailFiles) {
        toolkit::ShowMessageBox(this, messages::NoMailCaption(), messages::NoMailText());
        closeOnShow_ = true;
        return;
    }
    closeOnShow_ = false;
    folderModel_->Adopt(mailFolder_, std::move(scan));
}

void MainWindow::NameFolder() {
    const std::string folder = mailFolder_.substr(0, mailFolder_.size() - 1);
    // Printouts show the folder in Shift_JIS; paths here are the system's UTF-8.
    StringsPrinter1->SetFileName(uni2sj::Utf8ToSjis(folder));
    // An installed program shows any folder: its title says which.
    QString title = toolkit::SjisToQString(messages::AppTitle());
    if (installed_) title += QStringLiteral(" - ") + QString::fromStdString(folder);
    setWindowTitle(title);
}

void MainWindow::ShowOpenedFolder() {
    // The read-me's timer belongs to the list being replaced.
    readmeTimer_->stop();
    mailFolder_ = folderModel_->Folder();
    NameFolder();
    widths_ = folderModel_->Widths();
    rows_ = folderModel_->Table();
    const std::vector<std::string>& unreadable = folderModel_->UnreadableEntries();
    if (!unreadable.empty()) {
        std::string names;
        for (const std::string& name : unreadable) {
            names.push_back('\n');
            names += uni2sj::Utf8ToSjis(name);  // file names are the system's UTF-8
        }
        toolkit::ShowMessageBox(this, messages::UnreadableCaption(), messages::UnreadableText() + names,
                                toolkit::MessageKind::Error);
    }

    SetListWidth(widths_.listWidth);
    SetSectionsToEstimates();

    FillMailList(std::nullopt);
    // A new folder's list starts at its subjects, wherever the last one was scrolled.
    mailList_->view()->horizontalScrollBar()->setValue(0);
    // The scan has already reported a first row it could not read.
    const bool firstUnreadable = !rows_->empty() && std::any_of(unreadable.begin(), unreadable.end(),
        [this](const std::string& name) { return (*rows_)[0].FilePath == mailFolder_ + name; });
    if (rememberOpened_) RememberFolder();
    if (firstUnreadable) return;
    // The row whose body is shown is the current one, as any row the user picks.
    if (!rows_->empty()) mailList_->SetItemIndex(0);
    Guarded([this] { ShowMailBody(0); });
}

void MainWindow::ShowOpenProblem(const std::string& folder, MailFolderModel::OpenProblem problem) {
    // Messages name the folder as the user gave it.
    const std::string& named = openingFolder_.empty() ? folder : openingFolder_;
    switch (problem) {
        case MailFolderModel::OpenProblem::Unreadable: ShowFolderProblem(this, UnreadableFolderProblem(named)); break;
        case MailFolderModel::OpenProblem::NoMail: ShowFolderProblem(this, NoMailFolderProblem(named)); break;
        case MailFolderModel::OpenProblem::NoMemory:
            toolkit::ShowMessageBox(this, messages::NoMemoryCaption(), messages::NoMemoryText());
            break;
    }
}

void MainWindow::ShowJobState(bool busy) {
    // Nothing that would start another job on the rows while one runs.
    for (QAction* action : {sortByDateAction_, sortByNameAction_, sortBySubjectAction_, sortByAddressAction_, findAction_, openFolderAction_})
        action->setEnabled(!busy);
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

void MainWindow::AskAndOpenFolder() {
    if (folderModel_->Busy()) return;
    const std::string chosen = seams_.chooseFolder(this, mailFolder_);
    if (!chosen.empty()) OpenMailFolder(chosen);
}

void MainWindow::ShowAttachments() {
    const int r = mailList_->ItemIndex();
    if (r < 0 || r >= static_cast<int>(rows_->size()) || !attachmentsAction_->isEnabled()) return;
    const std::string path((*rows_)[static_cast<std::size_t>(r)].FilePath);
    std::optional<TAttachmentDialog> dialog;
    {
        const WaitCursor wait;
        dialog.emplace(mailparts::MailAttachments::FromFile(path), path, this);
    }
    dialog->LastFolder = lastAttachmentFolder_;
    seams_.runAttachmentDialog(*dialog);
    lastAttachmentFolder_ = dialog->LastFolder;
}

bool MainWindow::OpenMailFolder(const std::string& folder) {
    if (!folderModel_->Open(toolkit::WithTrailingSeparator(folder), mailList_->ItemFontHeight())) return false;
    openingFolder_ = folder;
    return true;
}

void MainWindow::RememberFolder() {
    try {
        PrepareSettingsSave();
        WriteLastFolder(settingsPath_, mailFolder_);
    } catch (const std::exception&) {
        // Only a convenience for the next start: a settings file that cannot be written costs nothing now.
    }
}

void MainWindow::RestoreSettings() {
    Guarded([this] { LoadPrintSettings(); });
    Guarded([this] { RestorePrinterChoice(); });
    if (closeOnShow_) close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A window closed wants no more of what its jobs would bring.
    folderModel_->Cancel();
    QWidget::closeEvent(event);
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    // Centred at the design size where the screen's free area holds it.
    toolkit::PlaceInScreen(*this, QSize(750, 550));
    RestoreSettings();
}

void MainWindow::FillMailList(std::optional<int32_t> keep) {
    // The list shows the table's own row texts and their parts, asked for as
    // it draws them: one copy, made by the scan, and nothing per row in the list.
    int current = -1;
    const MailFolderModel::Rows rows = rows_;
    if (keep) {
        for (std::size_t i = 0; i < rows->size(); ++i)
            if ((*rows)[i].Index == *keep) current = static_cast<int>(i);
    }
    mailList_->SetRows(
        rows->size(), [rows](std::size_t i) { return i < rows->size() ? (*rows)[i].RowText : std::string_view(); },
        [rows](std::size_t i, int column) { return i < rows->size() ? (*rows)[i].Column(column) : std::string_view(); });
    if (current >= 0) mailList_->SetItemIndex(current);
    if (!keep) bodyView_->clear();
}

void MainWindow::ShowMailBody(int r) {
    if (r < 0) r = mailList_->ItemIndex();
    if (r < 0 || r >= static_cast<int>(rows_->size())) return;
    const std::string path((*rows_)[static_cast<std::size_t>(r)].FilePath);
    // A body too large to show costs its own view, not the window.
    bool shown = false;
    attachmentCount_ = 0;
    // Told whatever happens to the body: the count is of the mail it was read from.
    struct AfterBody {
        MainWindow* form;
        ~AfterBody() { form->ShowAttachmentState(); }
    } afterBody{this};
    try {
        std::string text = seams_.readBody(path);
        if (FitsMemo(text)) {
            SetMemoText(std::move(text));
            shown = true;
        }
    } catch (const std::bad_alloc&) {
    }
    if (!shown) {
        bodyView_->clear();
        toolkit::ShowMessageBox(this, messages::TooLargeCaption(),
                                messages::TooLargeText() + '\n' + uni2sj::Utf8ToSjis(path), toolkit::MessageKind::Error);
    }
}

void MainWindow::SetMemoText(std::string joined) { bodyView_->setPlainText(MemoText(std::move(joined))); }

void MainWindow::SetMemoLines(const std::vector<std::string>& lines) {
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) joined.push_back('\n');
        joined += lines[i];
    }
    SetMemoText(std::move(joined));
}

void MainWindow::Resort(MailFolderModel::OrderOf order) {
    // A large table is ordered on a pool thread while the window goes on; the
    // current mail is the one current when the rows come back.
    folderModel_->Sort(order);
}

void MainWindow::ShowSortedRows() {
    const int current = mailList_->ItemIndex();
    std::optional<int32_t> keep;
    if (current >= 0 && current < static_cast<int>(rows_->size()))
        keep = (*rows_)[static_cast<std::size_t>(current)].Index;
    rows_ = folderModel_->Table();
    FillMailList(keep);
}

void MainWindow::ShowCurrentMail() { ShowMailBody(mailList_->ItemIndex()); }

void MainWindow::SortByColumn(int section) {
    static const MailFolderModel::OrderOf sorts[] = {SubjectOrder, DateOrder, NameOrder, AddressOrder};
    if (section < 0 || section >= mailList_->SectionCount()) return;
    const std::string& clicked = mailList_->SectionText(section);
    for (int i = 0; i < 4 && i < mailList_->SectionCount(); ++i) {
        if (mailList_->SectionText(i) == clicked) {
            Resort(sorts[i]);
            return;
        }
    }
}

void MainWindow::ShowHelpHint() {
    // While no hint is shown, the label tells what the mail carries.
    std::string hint = toolkit::QStringToSjis(hints_->CurrentHint());
    if (hint.empty()) hint = AttachmentCountText();
    helpLabel_->setText(toolkit::SjisToQString(ReplaceWithLineBreaks(hint, toolkit::SjisFromUtf8("＃"))));
}

void MainWindow::ShowAttachmentState() {
    // Uncounted attachments stay reachable: the dialog then says why it cannot list them.
    attachmentsAction_->setEnabled(attachmentCount_ != std::optional<std::size_t>(0));
    const std::string count = AttachmentCountText();
    if (count.empty())
        ShowHelpHint();
    else
        helpLabel_->setText(toolkit::SjisToQString(count));
}

std::string MainWindow::AttachmentCountText() const {
    if (!attachmentCount_ || *attachmentCount_ == 0) return {};
    return toolkit::SjisFromUtf8("添付ファイル " + std::to_string(*attachmentCount_) + " 件");
}

void MainWindow::LayoutButtons() {
    const int w = static_cast<int>(std::nearbyint(layoutButtonBar_->contentsRect().width() / 3.0));
    showSubjectsButton_->setGeometry(0, 0, w, 17);
    firstLayoutButton_->setGeometry(w, 0, w, 17);
    showBodyButton_->setGeometry(2 * w, 0, w, 17);
}

void MainWindow::EndReadme() {
    readmeTimer_->stop();
    ShowMailBody(mailList_->ItemIndex());
}

void MainWindow::SelectAllMails() { mailList_->SelectAll(); }

void MainWindow::CopyMailRows() {
    std::string joined;
    bool any = false;
    for (int i = 0; i < mailList_->Count(); ++i) {
        if (!mailList_->Selected(i)) continue;
        if (any) joined.push_back('\n');
        joined += mailList_->RowText(i);
        any = true;
    }
    if (!joined.empty()) QApplication::clipboard()->setText(toolkit::SjisToQString(joined));
}

void MainWindow::ShowSubjectsLayout() {
    SetSectionsToEstimates();
    // Estimates of huge subjects reach the int limit each: add them wide.
    int64_t w = 4 * 4 + int64_t{widths_.date};
    w += widths_.subject;
    w += widths_.senderName;
    w += widths_.address;
    const int limit = viewPanel_->contentsRect().width() - splitter_->width() - 15;
    if (limit < w) w = limit;
    SetListWidth(static_cast<int>(w));
}

// Subject, date, sender and address sections from the scan's estimates.
void MainWindow::SetSectionsToEstimates() {
    mailList_->SetSectionWidth(0, widths_.subject);
    mailList_->SetSectionWidth(1, widths_.date);
    mailList_->SetSectionWidth(2, widths_.senderName);
    mailList_->SetSectionWidth(3, widths_.address);
}

void MainWindow::ShowFirstLayout() {
    SetListWidth(widths_.listWidth);
    mailList_->SetSectionWidth(0, ListWidth() - 4);
}

void MainWindow::ShowBodyLayout() {
    SetListWidth(15);
    mailList_->SetSectionWidth(0, ListWidth() - 4);
}

void MainWindow::ShowReadme() {
    if (!readmeExists_) return;
    toolkit::StringList readme;
    readme.LoadFromFile(readmePath_);
    SetMemoLines(readme.Lines());
    if (!readmeTimer_->isActive()) readmeTimer_->start();
}

void MainWindow::PrintMails() {
    TGetQib reader;
    reader.HeaderOnly = false;
    toolkit::StringList job;
    bool anySelected = false;
    int first = -1;
    const TMailTable& rows = *rows_;
    for (int r = 0; r < mailList_->Count() && r < static_cast<int>(rows.size()); ++r) {
        if (!mailList_->Selected(r)) continue;
        AddMailPrintLines(rows, r, reader, job);
        anySelected = true;
        if (first < 0) first = r;
    }
    if (!anySelected && mailList_->Count() > 0 && !rows.empty()) {
        AddMailPrintLines(rows, 0, reader, job);
        first = 0;
    }
    // A PDF of the job is offered under the first mail's subject.
    StringsPrinter1->DocumentName = first >= 0 ? std::string(rows[static_cast<std::size_t>(first)].Subject()) : "";
    RunPrintDialog(job);
}

void MainWindow::PrintReadme() {
    if (!readmeExists_) return;
    toolkit::StringList job;
    job.LoadFromFile(readmePath_);
    StringsPrinter1->DocumentName = uni2sj::Utf8ToSjis(std::filesystem::path(readmePath_).stem().string());
    RunPrintDialog(job);
}

void MainWindow::AskAndFind() {
    if (folderModel_->Busy()) return;
    FindRequest request = lastFind_;
    if (!seams_.runFindDialog(this, request)) return;
    lastFind_ = request;
    FindAndSelect(request);
}

void MainWindow::FindAndSelect(const FindRequest& request) {
    // The window stays live while bodies are read: the search works on its own
    // snapshot of the rows, so a sort meanwhile cannot move them under it.
    if (folderModel_->Busy()) return;
    findRequest_ = request;
    if (!folderModel_->Find(request.query) || !request.query.body) return;
    findProgress_ = std::make_unique<QProgressDialog>(Text("本文を検索しています..."), Text("キャンセル"), 0,
                                                      static_cast<int>(std::min<std::size_t>(rows_->size(), INT_MAX)), this);
    findProgress_->setObjectName(QStringLiteral("FindProgress"));
    findProgress_->setWindowTitle(toolkit::SjisToQString(messages::FindCaption()));
    findProgress_->setWindowModality(Qt::WindowModal);
    findProgress_->setMinimumDuration(seams_.findProgressDelayMs);
    findProgress_->setAutoReset(false);
    findProgress_->setValue(0);
    connect(findProgress_.get(), &QProgressDialog::canceled, folderModel_, &MailFolderModel::Cancel);
}

void MainWindow::ShowFindProgress(std::size_t rowsDone, std::size_t) {
    if (!findProgress_) return;
    if (findProgress_->wasCanceled()) folderModel_->Cancel();
    findProgress_->setValue(static_cast<int>(std::min<std::size_t>(rowsDone, INT_MAX)));
}

void MainWindow::SelectFound(const MailSearchResult& result, const MailFolderModel::Rows& searched) {
    // A search that ended as the user cancelled it is cancelled all the same.
    const bool cancelled = result.cancelled || (findProgress_ && findProgress_->wasCanceled());
    findProgress_.reset();
    if (cancelled) return;

    // Rows are matched by their folder position: the list may have been resorted meanwhile.
    std::vector<char> matchedIndex(searched->size(), 0);
    for (std::size_t i = 0; i < searched->size() && i < result.matches.size(); ++i) {
        const auto index = static_cast<std::size_t>((*searched)[i].Index);
        if (result.matches[i] && index < matchedIndex.size()) matchedIndex[index] = 1;
    }
    const TMailTable& rows = *rows_;
    const int count = std::min(mailList_->Count(), static_cast<int>(rows.size()));
    const auto matches = [&](int r) {
        const auto index = static_cast<std::size_t>(rows[static_cast<std::size_t>(r)].Index);
        return index < matchedIndex.size() && matchedIndex[index] != 0;
    };
    int first = 0;
    while (first < count && !matches(first)) ++first;
    if (first == count) {
        toolkit::ShowMessageBox(this, messages::FindCaption(), messages::NoMatchText());
        return;
    }
    readmeTimer_->stop();
    if (findRequest_.selectAll) {
        // One selection of runs: a row at a time would be slow for many thousands.
        QAbstractItemModel* model = mailList_->view()->model();
        QItemSelectionModel* selection = mailList_->view()->selectionModel();
        QItemSelection runs;
        for (int r = first; r < count;) {
            if (!matches(r)) {
                ++r;
                continue;
            }
            int end = r;
            while (end + 1 < count && matches(end + 1)) ++end;
            runs.select(model->index(r, 0), model->index(end, 0));
            r = end + 1;
        }
        selection->setCurrentIndex(model->index(first, 0), QItemSelectionModel::NoUpdate);
        selection->select(runs, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        mailList_->view()->scrollTo(model->index(first, 0));
    } else {
        mailList_->SetItemIndex(first);
    }
    ShowMailBody(first);
}

bool MainWindow::SelectMailFile(const std::string& path) {
    const int count = std::min(mailList_->Count(), static_cast<int>(rows_->size()));
    for (int r = 0; r < count; ++r) {
        if ((*rows_)[static_cast<std::size_t>(r)].FilePath != path) continue;
        mailList_->SetItemIndex(r);
        ShowMailBody(r);
        return true;
    }
    return false;
}

void MainWindow::RunPrintDialog(const toolkit::StringList& job) {
    // The viewer's own section alone holds no printer settings yet.
    const std::string& settings = SettingsReadPath();
    if (!toolkit::FileExists(settings) || HoldsOnlyViewerSettings(settings)) ApplyDefaultPageSettings(*StringsPrinter1);
    const std::optional<PrinterChoice> printerBefore = CurrentPrinterChoice(toolkit::AppPrinter());
    const std::string pdfFolderBefore = StringsPrinter1->PdfFolder;
    const bool ok = ExecuteStringsPrint(StringsPrinter1.get(), &job);
    // The printer setup applies whether the dialog ended with OK or not.
    RememberPrinterChoice(printerBefore, pdfFolderBefore);
    if (ok) SavePrintSettings();
}

void MainWindow::RestorePrinterChoice() {
    const std::string& settings = SettingsReadPath();
    StringsPrinter1->PdfFolder = ReadLastPdfFolder(settings);
    if (const std::optional<PrinterChoice> choice = ReadPrinterChoice(settings))
        ApplyPrinterChoice(toolkit::AppPrinter(), *choice);
}

void MainWindow::RememberPrinterChoice(const std::optional<PrinterChoice>& before, const std::string& pdfFolderBefore) {
    const std::optional<PrinterChoice> now = CurrentPrinterChoice(toolkit::AppPrinter());
    const bool pdfFolderChanged = StringsPrinter1->PdfFolder != pdfFolderBefore && !StringsPrinter1->PdfFolder.empty();
    if ((now && now != before) || pdfFolderChanged) PrepareSettingsSave();
    if (now && now != before) WritePrinterChoice(settingsPath_, *now);
    if (pdfFolderChanged) WriteLastPdfFolder(settingsPath_, StringsPrinter1->PdfFolder);
}

void MainWindow::LoadPrintSettings() {
    const std::string& settings = SettingsReadPath();
    try {
        LoadComponentFromIni(*StringsPrinter1, settings, "StringsPrinter1", "Property");
    } catch (const SettingsStreamError& e) {
        throw toolkit::ReadError(UnreadableSettingsMessage(settings, e));
    } catch (const toolkit::FileTooLargeError& e) {
        throw toolkit::ReadError("印刷設定 \"" + e.fileName() + "\" が大きすぎます (" + std::to_string(e.size()) +
                                 " バイト)。既定の設定で続けます。");
    }
}

void MainWindow::SavePrintSettings() {
    // Outside the program's folder the settings live in the user's, made on the first save.
    const std::filesystem::path folder = std::filesystem::path(settingsPath_).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder);
    PrepareSettingsSave();
    SaveComponentToIni(*StringsPrinter1, settingsPath_, "StringsPrinter1", "Property");
}

const std::string& MainWindow::SettingsReadPath() const {
    // Once saved to, the user's own copy is the one to read.
    return settingsReadPath_ != settingsPath_ && toolkit::FileExists(settingsPath_) ? settingsPath_ : settingsReadPath_;
}

void MainWindow::PrepareSettingsSave() { CopySettingsBeforeSave(settingsReadPath_, settingsPath_); }

void MainWindow::SetListWidth(int width) {
    // No widget is wider than Qt's limit; the panes' arithmetic stays in range.
    listWidth_ = std::clamp(width, 0, QWIDGETSIZE_MAX);
    LayoutPanes();
}

void MainWindow::DragSplitter(int dx) {
    // Both panes stay visible and the bar stays inside the window.
    const int most = paneArea_->width() - splitter_->width() - kMinPaneWidth;
    const int width = std::min(listWidth_ + dx, most);
    SetListWidth(std::max(width, std::min(kMinPaneWidth, listWidth_)));
}

void MainWindow::LayoutPanes() {
    const int height = paneArea_->height();
    const int total = paneArea_->width();
    mailList_->setGeometry(0, 0, listWidth_, height);
    splitter_->setGeometry(listWidth_, 0, splitter_->width(), height);
    const int memoLeft = listWidth_ + splitter_->width();
    bodyView_->setGeometry(memoLeft, 0, std::max(0, total - memoLeft), height);
    mailList_->update();
    bodyView_->update();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == paneArea_ && event->type() == QEvent::Resize) {
        LayoutPanes();
    } else if (watched == layoutButtonBar_ && event->type() == QEvent::Resize) {
        LayoutButtons();
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == bodyView_->viewport()) showBodyAction_->trigger();
        if (watched == viewPanel_) firstLayoutAction_->trigger();
    }
    return QWidget::eventFilter(watched, event);
}
