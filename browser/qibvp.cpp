/*
 * Shows a folder of saved mail as a list beside a body pane, with sorting, searching, attachments
 * and printing around them. The constructor builds the controls, then the actions, then the menus,
 * and takes in the first folder scan. Later opens, sorts and searches are handed to the folder
 * model, and their results come back as signals that replace or select rows. The list, the body
 * pane and the commands share one row table, and a mail is followed across a sort by its folder
 * index, not by its row number. Most handlers run inside a wrapper that turns exceptions into an
 * error box. Settings are read from one path and saved to another, with a preparing step before
 * each write.
 */
#include "qibvp.h"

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

// The border is kept as a contents margin, so a layout inside the panel leaves a strip of the
// panel's own colour visible as a frame. Filling the background is switched on because a plain
// child widget otherwise lets its parent's colour through.
QFrame* Panel(QWidget* parent, const char* name, int border = 0) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(Text(name));
    panel->setFrameStyle(QFrame::NoFrame);
    panel->setLineWidth(0);
    if (border > 0) panel->setContentsMargins(border, border, border, border);
    panel->setAutoFillBackground(true);
    return panel;
}

// Both roles are set because plain panels and labels paint Window while item views and text edits
// paint Base. One helper thus serves every kind of widget used here.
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
    // The text is compacted inside its own buffer: the write position never passes the read
    // position, so nothing unread is overwritten. For "a", CR, LF, "b" the CR is skipped, LF goes
    // to position 1 and "b" to position 2, and the later resize cuts the length from 4 to 3.
    for (std::size_t from = 0; from < joined.size(); ++from) {
        const char c = joined[from];
        // Just a CR directly followed by LF is dropped. A lone CR, even as the last byte, falls
        // through to the next statement and becomes LF, so CR CR LF gives two breaks.
        if (c == '\r' && from + 1 < joined.size() && joined[from + 1] == '\n') continue;
        joined[to++] = c == '\r' ? '\n' : c;
    }
    joined.resize(to);
    QString text = toolkit::SjisToQString(joined);
    // Swapping with an empty temporary frees the buffer at once, where clear() could keep its
    // capacity. The decoded copy already exists, so a large body is not held twice during the
    // steps below.
    std::string().swap(joined);
    // The memo's document costs some 400 bytes a paragraph. A huge body puts
    // its lines into paragraphs of a few dozen, broken inside by line
    // separators, which show, wrap, select and copy as line breaks do; only
    // the scroll bar then counts a paragraph not yet shown as one line, so
    // ordinary bodies keep a paragraph a line.
    constexpr qsizetype kGroupedFrom = 100'000;
    constexpr int kLinesPerParagraph = 64;
    // Breaks are counted in the decoded text after CR handling. With 99,999 breaks the text stays
    // as it is; with 100,000 the regrouping starts.
    if (text.count(u'\n') >= kGroupedFrom) {
        int line = 0;
        // Breaks 1 to 63 of each group become line separators and the 64th stays a line feed, so a
        // paragraph holds 64 lines. With 100,000 breaks 1,562 line feeds remain. Characters are
        // replaced one for one, so the length and all positions stay the same.
        for (QChar* c = text.data(), *end = c + text.size(); c != end; ++c)
            if (*c == u'\n' && ++line % kLinesPerParagraph != 0) *c = QChar::LineSeparator;
    }
    return text;
}

const QColor kButtonFace = QColor(240, 240, 240);

// The busy cursor while a folder is read.
struct WaitCursor {
    // The constructor and destructor pair one push with one pop on Qt's stack of override cursors,
    // so the cursor comes back even when the guarded work throws. Copying is deleted because a
    // copy would pop a second time.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The memo costs some 400 bytes a line and 4 a character on top of the
// text; past these a body would take gigabytes, so it is not shown.
constexpr std::size_t kMostMemoLines = 1'000'000;
// 128 shifted left by 20 is 134,217,728 bytes, measured on the joined text before it is decoded.
constexpr std::size_t kMostMemoBytes = 128u << 20;

// A null choice means the application's shared printer. Callers resolve it at the moment of use,
// so a later change of the chosen printer takes effect without rewiring.
toolkit::PrinterDevice& PrinterOf(toolkit::PrinterDevice* chosen) { return chosen ? *chosen : toolkit::AppPrinter(); }

// The size is tested first, so a body over the byte limit is refused without scanning it. A CR LF
// pair counts as two breaks here though it ends up as one, which makes the line limit stricter for
// such text, never looser.
bool FitsMemo(std::string_view text) {
    if (text.size() > kMostMemoBytes) return false;
    // A CR inside a decoded line breaks it in the memo too.
    const auto breaks = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n') +
                                                 std::count(text.begin(), text.end(), '\r'));
    return breaks < kMostMemoLines;
}

}  // namespace

TForm1::TForm1(const std::string& mailFolder, QWidget* parent)
    : TForm1(mailFolder, PortableAppFiles(mailFolder), parent) {}

// The order of the body matters. Actions connect to controls, menus are made of actions, and the
// model's signals are connected before FormCreate hands it the first scan. A scan started
// beforehand is held through a plain pointer that this class does not delete, so it must stay
// alive until the constructor returns.
TForm1::TForm1(const std::string& folder, const AppFiles& files, QWidget* parent, BackgroundScan* startedScan)
    : QWidget(parent),
      StringsPrinter1(std::make_unique<TStringsPrinter>("StringsPrinter1")),
      ExecuteStringsPrint([this](TStringsPrinter* printer, const toolkit::StringList* lines) {
          // The chosen printer is looked up when printing is run, not when this function object is
          // made, so a printer set after construction is still honoured. Being a member, the
          // function can also be replaced by another with the same signature.
          return TFormStringsPrint::ExecuteStringsPrint(printer, lines, PrinterOf(Printer));
      }),
      folderModel_(new MailFolderModel(this)),
      rows_(folderModel_->Table()) {
    MailFolder = toolkit::WithTrailingSeparator(folder);
    // The folder names are compared after the trailing separator has been added, so the started
    // scan has to name its folder in that same form. A scan of some other folder is ignored, and
    // FormCreate then scans by itself.
    if (startedScan && startedScan->Folder() == MailFolder) startedScan_ = startedScan;
    IniPath = files.iniPath;
    IniReadPath = files.SettingsReadPath();
    ReadmePath = files.readmePath;
    installed_ = files.installed;
    setObjectName(QStringLiteral("Form1"));
    ApplyMainPrinterDesign(*StringsPrinter1);
    BuildControls();
    BuildActions();
    BuildMenus();
    connect(folderModel_, &MailFolderModel::folderOpened, this, [this] { Guarded([this] { ShowOpenedFolder(); }); });
    connect(folderModel_, &MailFolderModel::openFailed, this, &TForm1::ShowOpenProblem);
    connect(folderModel_, &MailFolderModel::sorted, this, [this] { Guarded([this] { ShowSortedRows(); }); });
    connect(folderModel_, &MailFolderModel::findProgress, this, &TForm1::ShowFindProgress);
    connect(folderModel_, &MailFolderModel::found, this,
            [this](const MailSearchResult& result, const MailFolderModel::Rows& searched) {
                Guarded([&] { SelectFound(result, searched); });
            });
    // A failure inside a job arrives as a stored exception. Rethrowing it within Guarded gives it
    // the same error box as a failure in a direct command.
    connect(folderModel_, &MailFolderModel::failed, this, [this](const std::exception_ptr& error) {
        Guarded([&] { std::rethrow_exception(error); });
    });
    connect(folderModel_, &MailFolderModel::busyChanged, this, &TForm1::ShowJobState);
    FormCreate();
    // Set after FormCreate, so the folder the window starts with is not written to the settings as
    // a folder the user opened. ShowOpenedFolder tests this flag.
    rememberOpened_ = true;
}

TForm1::~TForm1() = default;

// Creates the widgets and the connections that need nothing but widgets. Captions and hints of the
// buttons tied to commands come later from BuildActions, and the menus from BuildMenus.
void TForm1::BuildControls() {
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
    PnlHyouji = Panel(this, "PnlHyouji", 3);
    SetBackground(PnlHyouji, QColor(0, 64, 128));
    windowLayout->addWidget(PnlHyouji);
    auto* hyoujiLayout = new QVBoxLayout(PnlHyouji);
    hyoujiLayout->setContentsMargins(0, 0, 0, 0);  // the panel's own 3-pixel border
    hyoujiLayout->setSpacing(0);

    // List, splitter and body are placed by hand so the list width is exact.
    paneArea_ = new QWidget(PnlHyouji);
    // With no layout in this area, its children keep their old geometry when it is resized. The
    // event filter catches the resize and calls LayoutPanes.
    paneArea_->installEventFilter(this);
    hyoujiLayout->addWidget(paneArea_, 1);

    LBoxHedder = new toolkit::HeaderListBox(paneArea_);
    LBoxHedder->setObjectName(QStringLiteral("LBoxHedder"));
    LBoxHedder->SetBackground(QColor(206, 241, 205));
    LBoxHedder->SetItemFont(DesignFont("ＭＳ ゴシック", 15));
    LBoxHedder->SetHeaderFont(DesignFont("ＭＳ ゴシック", 15));
    LBoxHedder->SetHeaderHeight(17);
    LBoxHedder->SetRowHeight(16);
    LBoxHedder->setFocusPolicy(Qt::StrongFocus);
    LBoxHedder->view()->setFocusPolicy(Qt::StrongFocus);
    LBoxHedder->setStatusTip(Text("メールの表題を表示します。＃ダブルクリックで最大幅で表示します"));
    // The order subject, date, sender, address is relied on elsewhere: SetSectionsToEstimates
    // addresses the sections by number, and LBoxHedderHeaderSectionClick pairs them with its table
    // of sort orders. A moved or inserted section must be changed in all three places.
    LBoxHedder->SetSections({
        {toolkit::SjisFromUtf8("題目"), 196, 10, 0, Qt::AlignLeft},
        {toolkit::SjisFromUtf8("日付"), 80, 10, 80, Qt::AlignHCenter},
        {toolkit::SjisFromUtf8("送者"), 100, 10, 1000, Qt::AlignHCenter},
        {toolkit::SjisFromUtf8("番地"), 100, 10, 0, Qt::AlignLeft},
    });
    LBoxHedder->AddRow({});  // one empty row until the first fill

    Spt1 = new toolkit::SplitterBar(paneArea_);
    Spt1->setObjectName(QStringLiteral("Spt1"));
    Spt1->setFixedWidth(4);
    connect(Spt1, &toolkit::SplitterBar::dragged, this, [this](int dx) { DragSplitter(dx); });

    MmoHonbun = new QPlainTextEdit(paneArea_);
    MmoHonbun->setObjectName(QStringLiteral("MmoHonbun"));
    MmoHonbun->setReadOnly(true);
    MmoHonbun->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    MmoHonbun->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MmoHonbun->setFocusPolicy(Qt::StrongFocus);
    MmoHonbun->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    MmoHonbun->setStatusTip(Text("メールの本文を表示します＃ダブルクリックで最大幅で表示します"));
    SetBackground(MmoHonbun, QColor(227, 224, 185));
    // Mouse events of a scrolling text widget go to its viewport, so the filter is set there. On
    // the widget itself it would miss double clicks in the text.
    MmoHonbun->viewport()->installEventFilter(this);
    PnlHyouji->installEventFilter(this);

    PnlBLine = Panel(PnlHyouji, "PnlBLine");
    PnlBLine->setFixedHeight(4);
    PnlBLine->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PnlBLine->setLineWidth(1);
    SetBackground(PnlBLine, kButtonFace);
    hyoujiLayout->addWidget(PnlBLine);

    PnlHyoujiBtn = Panel(PnlHyouji, "PnlHyoujiBtn");
    PnlHyoujiBtn->setFixedHeight(17);
    SetBackground(PnlHyoujiBtn, kButtonFace);
    PnlHyoujiBtn->installEventFilter(this);
    hyoujiLayout->addWidget(PnlHyoujiBtn);
    // The array holds the addresses of the member pointers, so the loop fills in the members
    // themselves. Positions and widths are left to PnlHyoujiBtnResize, which runs whenever the
    // strip is resized.
    for (auto [button, name] : {std::pair{&Btn1, "Btn1"}, {&Btn2, "Btn2"}, {&Btn3, "Btn3"}}) {
        *button = new QPushButton(PnlHyoujiBtn);
        (*button)->setObjectName(Text(name));
        (*button)->setFont(DesignFont("ＭＳ Ｐゴシック", 13));
        (*button)->setFixedHeight(17);
    }

    PnlBtm = Panel(PnlHyouji, "PnlBtm");
    PnlBtm->setFixedHeight(40);
    SetBackground(PnlBtm, kButtonFace);
    hyoujiLayout->addWidget(PnlBtm);
    auto* btmLayout = new QHBoxLayout(PnlBtm);
    btmLayout->setContentsMargins(0, 0, 0, 0);
    btmLayout->setSpacing(0);

    PnlBtmLft = Panel(PnlBtm, "PnlBtmLft");
    PnlBtmLft->setFixedWidth(113);
    btmLayout->addWidget(PnlBtmLft);
    BitBtn2 = new QPushButton(PrinterIcon(), Text("印刷"), PnlBtmLft);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(7, 4, 90, 30);

    PnlHelp = Panel(PnlBtm, "PnlHelp", 1);
    SetBackground(PnlHelp, QColor(0, 0, 128));
    btmLayout->addWidget(PnlHelp, 1);
    auto* helpLayout = new QVBoxLayout(PnlHelp);
    helpLayout->setContentsMargins(0, 0, 0, 0);
    LblHelp = new QLabel(PnlHelp);
    LblHelp->setObjectName(QStringLiteral("LblHelp"));
    LblHelp->setFont(DesignFont("ＭＳ Ｐゴシック", 13));
    LblHelp->setWordWrap(true);
    LblHelp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetBackground(LblHelp, QColor(0, 255, 255));
    LblHelp->setStatusTip(Text("マウスカーソルの下の物の説明を表示します。＃QIBビューワ Qt版"));
    helpLayout->addWidget(LblHelp);

    PnlBtmRgt = Panel(PnlBtm, "PnlBtmRgt");
    PnlBtmRgt->setFixedWidth(118);
    btmLayout->addWidget(PnlBtmRgt);
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), Text("閉じる(&C)"), PnlBtmRgt);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(7, 4, 100, 30);
    BitBtn1->setStatusTip(Text("メールビューワーを終了します。"));
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);

    // Keyboard users reach the list and the body first, then the buttons.
    QWidget* const order[] = {LBoxHedder->view(), MmoHonbun, Btn1, Btn2, Btn3, BitBtn2, BitBtn1};
    // Each call links a pair of neighbours, so the links have to be made from first to last. All
    // widgets in the chain must exist by now, which is why this comes after the bottom bar is
    // built.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    TimReadme = new QTimer(this);
    TimReadme->setObjectName(QStringLiteral("TimReadme"));
    // Ten seconds is how long the read-me stays in the body pane before TimReadmeTimer puts the
    // current mail back.
    TimReadme->setInterval(10000);
    connect(TimReadme, &QTimer::timeout, this, [this] { Guarded([this] { TimReadmeTimer(); }); });

    connect(LBoxHedder, &toolkit::HeaderListBox::userSelectionChanged, this,
            [this] { Guarded([this] { LBoxHedderSelect(); }); });
    connect(LBoxHedder, &toolkit::HeaderListBox::sectionClicked, this,
            [this](int section) { Guarded([this, section] { LBoxHedderHeaderSectionClick(section); }); });
    // The action does not exist yet when this connection is made. The lambda reads the pointer at
    // the time of the double click, by which point BuildActions has set it.
    connect(LBoxHedder, &toolkit::HeaderListBox::doubleClicked, this, [this] { A_Header->trigger(); });
}

// Creates a command with its caption, hint and key. Its parent is a plain QObject, which cannot
// give it a working key, so the action is also added to the window; without that the shortcut
// would not fire. An empty shortcut text leaves the command without a key.
QAction* TForm1::MakeAction(const char* name, const char* category, const char* caption, const char* hint,
                            const char* shortcut) {
    auto* action = new QAction(Text(caption), ActionList1);
    action->setObjectName(Text(name));
    action->setProperty("category", Text(category));
    action->setStatusTip(Text(hint));
    if (*shortcut) action->setShortcut(QKeySequence(Text(shortcut)));
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    return action;
}

// Needs the controls from BuildControls, because copy, select all and the button bindings connect
// straight to them.
void TForm1::BuildActions() {
    ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    A_SelHedAll = MakeAction("A_SelHedAll", "Hedder", "全選択", "題目の全項を選択します", "Ctrl+Shift+A");
    A_HedCopy = MakeAction("A_HedCopy", "Hedder", "コピー", "題目の選択されている部分をクリップボードにコピーします",
                           "Ctrl+Shift+C");
    A_SortDay = MakeAction("A_SortDay", "Hedder", "日付でソート", "メールリストを日付で古い順に並べ替えます",
                           "Ctrl+Shift+D");
    A_SortName = MakeAction("A_SortName", "Hedder", "名前でソート", "メールリストを名前で並べ替えます", "Ctrl+Shift+N");
    A_SortDaimoku = MakeAction("A_SortDaimoku", "Hedder", "題目でソート", "", "Ctrl+Shift+I");
    // Ctrl+Shift+N belongs to the name sort; two actions on one key would run neither.
    A_SortAddress = MakeAction("A_SortAddress", "Hedder", "番地でソート", "メールリストを番地で並べ替えます",
                               "Ctrl+Shift+B");
    A_PrnOut = MakeAction("A_PrnOut", "Hedder", "印刷", "選択されているメールの印刷を行います。＃QIBビューワ Qt版",
                          "Ctrl+Shift+P");
    A_Copy = MakeAction("A_Copy", "Honbun", "コピー", "本文の選択している文字列をコピーします", "Ctrl+C");
    A_SelAll = MakeAction("A_SelAll", "Honbun", "全文選択", "本文の全文を選択します", "Ctrl+A");
    A_Header = MakeAction("A_Header", "Pain", "題目表示", "題目と日付と名前を表示するようにします", "");
    A_Mid = MakeAction("A_Mid", "Pain", "最初の表示", "題目だけを表示するようにします", "");
    A_Honbun = MakeAction("A_Honbun", "Pain", "本文表示", "本文だけを表示するようにします", "");
    A_About = MakeAction("A_About", "Honbun", "このアプリについて", "", "Ctrl+H");
    A_ReadmePrn = MakeAction("A_ReadmePrn", "Honbun", "説明文を印刷", "", "Ctrl+Shift+H");
    A_Find = MakeAction("A_Find", "Hedder", "検索...",
                        "題目・送者・番地・本文からメールを探して選択します。＃選択したメールはそのまま印刷できます",
                        "Ctrl+Shift+F");
    A_OpenFolder = MakeAction("A_OpenFolder", "Hedder", "フォルダを開く...",
                              "別のフォルダを選んで、そのメールを一覧に表示します。＃このウィンドウのまま切り替わります",
                              "Ctrl+O");
    A_Attach = MakeAction("A_Attach", "Honbun", "添付ファイル...",
                          "このメールの添付ファイルを一覧にして、保存したり開いたりします。＃"
                          "保存先のファイルは上書きしません",
                          "Ctrl+Shift+T");
    // Stays off until a mail has been read. ShowAttachmentState then sets it from that mail's
    // count.
    A_Attach->setEnabled(false);

    // Gives a handler without arguments the Guarded wrapper. The handler is captured by value
    // because the connection outlives this local lambda.
    const auto bind = [this](QAction* action, void (TForm1::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    };
    bind(A_SelHedAll, &TForm1::A_SelHedAllExecute);
    bind(A_HedCopy, &TForm1::A_HedCopyExecute);
    // The sort commands share Resort and differ just in the order function they pass, so they are
    // connected one by one instead of through bind, which accepts handlers without arguments.
    connect(A_SortDay, &QAction::triggered, this, [this] { Guarded([this] { Resort(DateOrder); }); });
    connect(A_SortName, &QAction::triggered, this, [this] { Guarded([this] { Resort(NameOrder); }); });
    connect(A_SortDaimoku, &QAction::triggered, this, [this] { Guarded([this] { Resort(SubjectOrder); }); });
    connect(A_SortAddress, &QAction::triggered, this, [this] { Guarded([this] { Resort(AddressOrder); }); });
    connect(A_Copy, &QAction::triggered, MmoHonbun, &QPlainTextEdit::copy);
    connect(A_SelAll, &QAction::triggered, MmoHonbun, &QPlainTextEdit::selectAll);
    bind(A_Header, &TForm1::A_HeaderExecute);
    bind(A_Mid, &TForm1::A_MidExecute);
    bind(A_Honbun, &TForm1::A_HonbunExecute);
    bind(A_About, &TForm1::A_AboutExecute);
    bind(A_PrnOut, &TForm1::A_PrnOutExecute);
    bind(A_ReadmePrn, &TForm1::A_ReadmePrnExecute);
    bind(A_Find, &TForm1::A_FindExecute);
    bind(A_OpenFolder, &TForm1::A_OpenFolderExecute);
    bind(A_Attach, &TForm1::A_AttachExecute);

    // The desktop's key to quit (Ctrl+Q) closes the window, as its close box does.
    auto* quit = new QAction(this);
    quit->setObjectName(QStringLiteral("QuitShortcut"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));  // Cmd+Q on a Mac
    quit->setShortcutContext(Qt::WindowShortcut);
    addAction(quit);
    connect(quit, &QAction::triggered, this, &QWidget::close);

    // Buttons bound to commands take their caption and hint.
    for (auto [button, action] : {std::pair{Btn1, A_Header}, {Btn2, A_Mid}, {Btn3, A_Honbun}, {BitBtn2, A_PrnOut}}) {
        // The print button keeps the caption it was built with; the three view buttons have none
        // of their own until now.
        if (button != BitBtn2) button->setText(action->text());
        button->setStatusTip(action->statusTip());
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
    }
}

// The hint tracker is made first, since both menus are registered with it here and FormCreate
// connects to it afterwards.
void TForm1::BuildMenus() {
    hints_ = new toolkit::HintTracker(this);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addActions({A_SelHedAll, A_HedCopy, A_Find, A_OpenFolder});
    PopupMenu1->addSeparator();
    PopupMenu1->addActions({A_SortDay, A_SortName, A_SortDaimoku, A_SortAddress, A_PrnOut, A_Attach});

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    PopupMenu2->addActions({A_SelAll, A_Copy, A_Attach});
    PopupMenu2->addSeparator();
    // These two items carry hints of their own, so they stand in for their
    // commands; the shortcut is shown, not registered a second time.
    for (auto [action, hint] : {std::pair{A_About, "添付の QIBV.TXT を１０秒間表示します"},
                                {A_ReadmePrn, "添付の QIBV.TXT を印刷します"}}) {
        // QMenu shows the part after a tab in its shortcut column, so the key is displayed as
        // plain text. Registering the same key on this item too would make it ambiguous and stop
        // the command from running by keyboard.
        auto* item = new QAction(action->text() + QLatin1Char('\t') + action->shortcut().toString(QKeySequence::NativeText),
                                 PopupMenu2);
        item->setObjectName(action->objectName() + QStringLiteral("Item"));
        item->setStatusTip(Text(hint));
        connect(item, &QAction::triggered, action, &QAction::trigger);
        PopupMenu2->addAction(item);
    }
    hints_->TrackMenu(PopupMenu1);
    hints_->TrackMenu(PopupMenu2);

    // The whole list box, header included, carries PopupMenu1.
    for (QWidget* part : {static_cast<QWidget*>(LBoxHedder->view()), static_cast<QWidget*>(LBoxHedder->view()->header())}) {
        part->setContextMenuPolicy(Qt::CustomContextMenu);
        // Scrolling views report the menu position in viewport coordinates. Mapping it from the
        // list view itself would open the menu too high, by about the height of the header above
        // the viewport.
        QWidget* origin = part == LBoxHedder->view() ? LBoxHedder->view()->viewport() : part;
        connect(part, &QWidget::customContextMenuRequested, this,
                [this, origin](const QPoint& pos) { PopupMenu1->popup(origin->mapToGlobal(pos)); });
    }
    MmoHonbun->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(MmoHonbun, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu2->popup(MmoHonbun->mapToGlobal(pos)); });
}

// Runs a command and reports a standard exception in a box, because exceptions must not travel
// through Qt's event delivery. The command's remaining steps are skipped and whatever it had
// already changed stays changed. Calls may be nested: an inner one handles its own failure and the
// outer command goes on.
template <typename F>
void TForm1::Guarded(F&& command) {
    try {
        command();
    } catch (const std::exception& e) {
        toolkit::ShowErrorBox(this, e);
    }
}

// Second half of construction, run once all widgets and connections exist. On failure it sets
// CloseOnShow rather than closing, because the window has not been shown yet; FormShow closes it
// at the first show.
void TForm1::FormCreate() {
    ReadmeExists = toolkit::FileExists(ReadmePath);
    NameFolder();

    connect(hints_, &toolkit::HintTracker::hintChanged, this, [this] { ShowHelpHint(); });

    MailScan scan;
    try {
        // The pointer is cleared as it is taken, so the started scan is consumed at most once and
        // no stale pointer remains in the form.
        BackgroundScan* started = std::exchange(startedScan_, nullptr);
        // Both ways receive the list's font height and yield the same kind of result, so the steps
        // below need not know which one ran.
        scan = started ? started->Take(LBoxHedder->ItemFontHeight())
                       : ScanMailFolder(MailFolder, LBoxHedder->ItemFontHeight());
    } catch (const std::bad_alloc&) {
        toolkit::ShowMessageBox(this, messages::NoMemoryCaption(), messages::NoMemoryText());
        CloseOnShow = true;
        return;
    } catch (const toolkit::Error&) {
        // A listing error is folded into the case of an empty folder, so both end in the same
        // message and the same close on show.
        scan.noMailFiles = true;  // a folder that cannot be listed holds no mail we can show
    }
    ColumnWidths = scan.columnWidths;
    if (scan.noMailFiles) {
        toolkit::ShowMessageBox(this, messages::NoMailCaption(), messages::NoMailText());
        CloseOnShow = true;
        return;
    }
    CloseOnShow = false;
    // The scan is moved into the model, so its contents must not be used here afterwards; the
    // column widths were copied out above for that reason. The rows reach the list through
    // ShowOpenedFolder, which runs on folderOpened.
    folderModel_->Adopt(MailFolder, std::move(scan));
}

// MailFolder ends in a separator, as WithTrailingSeparator leaves it, and the name shown drops
// that last character: "/mail/old/" becomes "/mail/old". Must be called again whenever MailFolder
// changes, or printouts and the title keep the former folder.
void TForm1::NameFolder() {
    const std::string folder = MailFolder.substr(0, MailFolder.size() - 1);
    // Printouts show the folder in Shift_JIS; paths here are the system's UTF-8.
    StringsPrinter1->SetFileName(uni2sj::Utf8ToSjis(folder));
    // An installed program shows any folder: its title says which.
    QString title = toolkit::SjisToQString(messages::AppTitle());
    if (installed_) title += QStringLiteral(" - ") + QString::fromStdString(folder);
    setWindowTitle(title);
}

// Switches the window to the folder the model has just opened. Folder name, widths and rows are
// all taken over before anything is drawn, so the list, the body and the commands agree on one
// table.
void TForm1::ShowOpenedFolder() {
    // The read-me's timer belongs to the list being replaced.
    TimReadme->stop();
    MailFolder = folderModel_->Folder();
    NameFolder();
    ColumnWidths = folderModel_->Widths();
    rows_ = folderModel_->Table();
    const std::vector<std::string>& unreadable = folderModel_->UnreadableEntries();
    // Unreadable files do not stop the opening. They are collected into a single message, one name
    // to a line, and the readable mails are listed afterwards.
    if (!unreadable.empty()) {
        std::string names;
        for (const std::string& name : unreadable) {
            names.push_back('\n');
            names += uni2sj::Utf8ToSjis(name);  // file names are the system's UTF-8
        }
        toolkit::ShowMessageBox(this, messages::UnreadableCaption(), messages::UnreadableText() + names,
                                toolkit::MessageKind::Error);
    }

    SetListWidth(ColumnWidths.listWidth);
    SetSectionsToEstimates();

    FillMailList(std::nullopt);
    // A new folder's list starts at its subjects, wherever the last one was scrolled.
    LBoxHedder->view()->horizontalScrollBar()->setValue(0);
    // The scan has already reported a first row it could not read.
    const bool firstUnreadable = !rows_->empty() && std::any_of(unreadable.begin(), unreadable.end(),
        [this](const std::string& name) { return (*rows_)[0].FilePath == MailFolder + name; });
    // Placed before the early return below, so a folder is remembered even if its first mail could
    // not be read.
    if (rememberOpened_) RememberFolder();
    if (firstUnreadable) return;
    // The row whose body is shown is the current one, as any row the user picks.
    if (!rows_->empty()) LBoxHedder->SetItemIndex(0);
    // With no rows, ShowMailBody finds row 0 out of range and returns, which leaves the pane
    // cleared by FillMailList. The inner Guarded reports a body that cannot be read without
    // undoing the list already shown.
    Guarded([this] { ShowMailBody(0); });
}

// Reports why a folder was not opened. MailFolder and the rows are untouched here, so the window
// goes on showing the folder it had.
void TForm1::ShowOpenProblem(const std::string& folder, MailFolderModel::OpenProblem problem) {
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

void TForm1::ShowJobState(bool busy) {
    // Nothing that would start another job on the rows while one runs.
    for (QAction* action : {A_SortDay, A_SortName, A_SortDaimoku, A_SortAddress, A_Find, A_OpenFolder})
        action->setEnabled(!busy);
    // Override cursors form a stack, so every busy signal must be matched by exactly one idle
    // signal. An extra idle would pop a cursor set by someone else, and a missing one would leave
    // the busy cursor on.
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

// The command is disabled during jobs as well; the test here covers calls that reach the handler
// by other ways. An empty result from the chooser means there is nothing to open.
void TForm1::A_OpenFolderExecute() {
    if (folderModel_->Busy()) return;
    const std::string chosen = ChooseFolder(this, MailFolder);
    if (!chosen.empty()) OpenMailFolder(chosen);
}

void TForm1::A_AttachExecute() {
    const int r = LBoxHedder->ItemIndex();
    // Covers no current row (a negative index) and an index beyond the table. The disabled state
    // is tested too, so a mail known to have no attachments opens no dialog.
    if (r < 0 || r >= static_cast<int>(rows_->size()) || !A_Attach->isEnabled()) return;
    const std::string path((*rows_)[static_cast<std::size_t>(r)].FilePath);
    // Holding the dialog in an optional lets it be built inside the inner block and used after it.
    // The wait cursor thus covers just the reading and is gone before the dialog runs, even if the
    // reading throws.
    std::optional<TAttachmentDialog> dialog;
    {
        const WaitCursor wait;
        dialog.emplace(mailparts::MailAttachments::FromFile(path), path, this);
    }
    // The folder last used for attachments is passed in and read back afterwards, so the next
    // dialog starts where this one ended.
    dialog->LastFolder = LastAttachmentFolder;
    RunAttachmentDialog(*dialog);
    LastAttachmentFolder = dialog->LastFolder;
}

// True means the model accepted the request, not that the folder is open. The outcome comes later
// through ShowOpenedFolder or ShowOpenProblem.
bool TForm1::OpenMailFolder(const std::string& folder) {
    if (!folderModel_->Open(toolkit::WithTrailingSeparator(folder), LBoxHedder->ItemFontHeight())) return false;
    // Kept exactly as given, without the separator added for the model, so a problem message can
    // quote it.
    openingFolder_ = folder;
    return true;
}

void TForm1::RememberFolder() {
    try {
        // Has to come before the write: once a file exists at IniPath, SettingsReadPath prefers it
        // over IniReadPath.
        PrepareSettingsSave();
        WriteLastFolder(IniPath, MailFolder);
    } catch (const std::exception&) {
        // Only a convenience for the next start: a settings file that cannot be written costs nothing now.
    }
}

void TForm1::FormShow() {
    // Two separate guards, so unreadable print settings are reported and the printer choice is
    // still restored.
    Guarded([this] { LoadPrintSettings(); });
    Guarded([this] { RestorePrinterChoice(); });
    if (CloseOnShow) close();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A window closed wants no more of what its jobs would bring.
    folderModel_->Cancel();
    QWidget::closeEvent(event);
}

// Placement and loading of settings happen at the first show only. Hiding and showing the window
// again leaves its position and settings alone.
void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    // Centred at the design size where the screen's free area holds it.
    toolkit::PlaceInScreen(*this, QSize(750, 550));
    FormShow();
}

// Hands rows_ to the list. The argument is a mail's folder Index, not a row number; when given,
// that mail becomes current at its new row and the body pane is left alone, as after a sort.
// Without it the list counts as new and the body is cleared.
void TForm1::FillMailList(std::optional<int32_t> keep) {
    // The list shows the table's own row texts and their parts, asked for as
    // it draws them: one copy, made by the scan, and nothing per row in the list.
    int current = -1;
    // The drawing functions capture this local handle, not the member. When rows_ is later pointed
    // at another table, the list goes on with the one it was given until the next SetRows.
    const MailFolderModel::Rows rows = rows_;
    if (keep) {
        for (std::size_t i = 0; i < rows->size(); ++i)
            if ((*rows)[i].Index == *keep) current = static_cast<int>(i);
    }
    // A row number past the end yields empty text instead of reading outside the table.
    LBoxHedder->SetRows(
        rows->size(), [rows](std::size_t i) { return i < rows->size() ? (*rows)[i].RowText : std::string_view(); },
        [rows](std::size_t i, int column) { return i < rows->size() ? (*rows)[i].Column(column) : std::string_view(); });
    if (current >= 0) LBoxHedder->SetItemIndex(current);
    if (!keep) MmoHonbun->clear();
}

// Shows the body of row r, where a negative r means the current row. If no valid row results, the
// pane and the attachment state stay as they are. Running out of memory and exceeding the limits
// share one outcome, a cleared pane and a message; other exceptions pass on to the caller.
void TForm1::ShowMailBody(int r) {
    if (r < 0) r = LBoxHedder->ItemIndex();
    if (r < 0 || r >= static_cast<int>(rows_->size())) return;
    const std::string path((*rows_)[static_cast<std::size_t>(r)].FilePath);
    // A body too large to show costs its own view, not the window.
    bool shown = false;
    // Reset before the reading, so the count of the mail shown earlier cannot survive a failure in
    // this one.
    AttachmentCount = 0;
    // Told whatever happens to the body: the count is of the mail it was read from.
    struct AfterBody {
        TForm1* form;
        // A destructor is used because the function can end in several ways: normally, after the
        // too-large message, or by an exception on its way out. The command and label are updated
        // in each of them.
        ~AfterBody() { form->ShowAttachmentState(); }
    } afterBody{this};
    try {
        std::string text = LoadMailBody(path);
        // The flag is set after the text is in the pane, so running out of memory while decoding
        // or laying out is treated like a body over the limit.
        if (FitsMemo(text)) {
            SetMemoText(std::move(text));
            shown = true;
        }
    } catch (const std::bad_alloc&) {
    }
    if (!shown) {
        MmoHonbun->clear();
        toolkit::ShowMessageBox(this, messages::TooLargeCaption(),
                                messages::TooLargeText() + '\n' + uni2sj::Utf8ToSjis(path), toolkit::MessageKind::Error);
    }
}

// Taking the text by value and moving it on avoids another copy, and lets MemoText free the bytes
// as soon as they are decoded.
void TForm1::SetMemoText(std::string joined) { MmoHonbun->setPlainText(MemoText(std::move(joined))); }

// Breaks go between lines and not after the last, so "a" and "b" become "a", LF, "b" with no empty
// line at the end. The result takes the same path as a mail body.
void TForm1::SetMemoLines(const std::vector<std::string>& lines) {
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) joined.push_back('\n');
        joined += lines[i];
    }
    SetMemoText(std::move(joined));
}

// Starts the ordering and returns without touching the list. The new order reaches the window
// through ShowSortedRows.
void TForm1::Resort(MailFolderModel::OrderOf order) {
    // A large table is ordered on a pool thread while the window goes on; the
    // current mail is the one current when the rows come back.
    folderModel_->Sort(order);
}

// The current mail's Index must be read before rows_ is replaced, since the row number fits the
// old order alone. If the mail with Index 7 is at row 0 and sorts to row 12, 7 is carried over and
// FillMailList makes row 12 current.
void TForm1::ShowSortedRows() {
    const int current = LBoxHedder->ItemIndex();
    std::optional<int32_t> keep;
    if (current >= 0 && current < static_cast<int>(rows_->size()))
        keep = (*rows_)[static_cast<std::size_t>(current)].Index;
    rows_ = folderModel_->Table();
    FillMailList(keep);
}

void TForm1::LBoxHedderSelect() { ShowMailBody(LBoxHedder->ItemIndex()); }

// Finds the sort order by the clicked title, not by its number: the first section with the same
// text decides. Section 2, the sender, matches at i = 2 and gives NameOrder. A section whose title
// matches none of the first four does nothing.
void TForm1::LBoxHedderHeaderSectionClick(int section) {
    static const MailFolderModel::OrderOf sorts[] = {SubjectOrder, DateOrder, NameOrder, AddressOrder};
    if (section < 0 || section >= LBoxHedder->SectionCount()) return;
    const std::string& clicked = LBoxHedder->SectionText(section);
    for (int i = 0; i < 4 && i < LBoxHedder->SectionCount(); ++i) {
        if (LBoxHedder->SectionText(i) == clicked) {
            Resort(sorts[i]);
            return;
        }
    }
}

// A hint from the tracker goes before the attachment count. The full-width number sign in hint
// texts is a marker that is turned into a line break here, so it is not seen by the user.
void TForm1::ShowHelpHint() {
    // While no hint is shown, the label tells what the mail carries.
    std::string hint = toolkit::QStringToSjis(hints_->CurrentHint());
    if (hint.empty()) hint = AttachmentCountText();
    LblHelp->setText(toolkit::SjisToQString(ReplaceWithLineBreaks(hint, toolkit::SjisFromUtf8("＃"))));
}

void TForm1::ShowAttachmentState() {
    // Uncounted attachments stay reachable: the dialog then says why it cannot list them.
    A_Attach->setEnabled(AttachmentCount != std::optional<std::size_t>(0));
    // The count is written over a hint that may be showing and stays until the next hint change.
    // With nothing to tell, the label goes back to the usual choice.
    const std::string count = AttachmentCountText();
    if (count.empty())
        ShowHelpHint();
    else
        LblHelp->setText(toolkit::SjisToQString(count));
}

// An unknown count and a count of zero both give an empty text, though ShowAttachmentState treats
// the two differently for the command.
std::string TForm1::AttachmentCountText() const {
    if (!AttachmentCount || *AttachmentCount == 0) return {};
    return toolkit::SjisFromUtf8("添付ファイル " + std::to_string(*AttachmentCount) + " 件");
}

void TForm1::PnlHyoujiBtnResize() {
    // Rounding to the nearest pixel makes the three buttons equal but not always an exact fit. A
    // width of 745 gives 248 each and leaves 1 pixel; 746 gives 249 each, and the last pixel is
    // clipped by the panel.
    const int w = static_cast<int>(std::nearbyint(PnlHyoujiBtn->contentsRect().width() / 3.0));
    Btn1->setGeometry(0, 0, w, 17);
    Btn2->setGeometry(w, 0, w, 17);
    Btn3->setGeometry(2 * w, 0, w, 17);
}

// The timer repeats by nature, so it is stopped here to fire once per read-me. The mail's body is
// read again from its file, because the read-me replaced it in the pane.
void TForm1::TimReadmeTimer() {
    TimReadme->stop();
    ShowMailBody(LBoxHedder->ItemIndex());
}

void TForm1::A_SelHedAllExecute() { LBoxHedder->SelectAll(); }

// Copies the selected rows in list order, one to a line. A separate flag tells whether a row came
// before, since an empty first row would leave the joined text empty and lose its break. With
// nothing to copy the clipboard keeps its contents.
void TForm1::A_HedCopyExecute() {
    std::string joined;
    bool any = false;
    for (int i = 0; i < LBoxHedder->Count(); ++i) {
        if (!LBoxHedder->Selected(i)) continue;
        if (any) joined.push_back('\n');
        joined += LBoxHedder->RowText(i);
        any = true;
    }
    if (!joined.empty()) QApplication::clipboard()->setText(toolkit::SjisToQString(joined));
}

// Widens the list until all four columns fit, but leaves room for the splitter and a 15-pixel
// strip of the body.
void TForm1::A_HeaderExecute() {
    SetSectionsToEstimates();
    // Estimates of huge subjects reach the int limit each: add them wide.
    int64_t w = 4 * 4 + int64_t{ColumnWidths.date};
    w += ColumnWidths.subject;
    w += ColumnWidths.senderName;
    w += ColumnWidths.address;
    // For a contents width of 744 and the 4-pixel splitter the limit is 725. Columns of 300, 80,
    // 100 and 100 plus 16 make 596 and fit; with a subject of 500 the sum is 796 and is cut to
    // 725. The cut also brings the sum back into int range, and a negative limit is raised to 0 by
    // SetListWidth.
    const int limit = PnlHyouji->contentsRect().width() - Spt1->width() - 15;
    if (limit < w) w = limit;
    SetListWidth(static_cast<int>(w));
}

// Subject, date, sender and address sections from the scan's estimates.
void TForm1::SetSectionsToEstimates() {
    // The section numbers follow the order given to SetSections in BuildControls.
    LBoxHedder->SetSectionWidth(0, ColumnWidths.subject);
    LBoxHedder->SetSectionWidth(1, ColumnWidths.date);
    LBoxHedder->SetSectionWidth(2, ColumnWidths.senderName);
    LBoxHedder->SetSectionWidth(3, ColumnWidths.address);
}

// Returns to the width the scan estimated for the list and lets the subject fill it but for 4
// pixels, which pushes the other columns out of view. The width has to be set first, since the
// section is computed from it.
void TForm1::A_MidExecute() {
    SetListWidth(ColumnWidths.listWidth);
    LBoxHedder->SetSectionWidth(0, ListWidth() - 4);
}

void TForm1::A_HonbunExecute() {
    // The same 15 pixels that A_HeaderExecute leaves for the body, here left for the list, so the
    // hidden side can still be seen and dragged back.
    SetListWidth(15);
    LBoxHedder->SetSectionWidth(0, ListWidth() - 4);
}

void TForm1::A_AboutExecute() {
    if (!ReadmeExists) return;
    toolkit::StringList readme;
    readme.LoadFromFile(ReadmePath);
    SetMemoLines(readme.Lines());
    // A running timer is not restarted. Asking for the read-me again after 6 seconds still brings
    // the mail back 10 seconds after the first request.
    if (!TimReadme->isActive()) TimReadme->start();
}

// Gathers the selected mails into one job in list order. With no selection the first row is
// printed instead, and an empty list gives an empty job that still goes to the dialog.
void TForm1::A_PrnOutExecute() {
    TGetQib reader;
    reader.HeaderOnly = false;
    toolkit::StringList job;
    bool anySelected = false;
    int first = -1;
    const TMailTable& rows = *rows_;
    // Bounded by both the list and the table, because the list holds one placeholder row until the
    // first fill.
    for (int r = 0; r < LBoxHedder->Count() && r < static_cast<int>(rows.size()); ++r) {
        if (!LBoxHedder->Selected(r)) continue;
        AddMailPrintLines(rows, r, reader, job);
        anySelected = true;
        if (first < 0) first = r;
    }
    if (!anySelected && LBoxHedder->Count() > 0 && !rows.empty()) {
        AddMailPrintLines(rows, 0, reader, job);
        first = 0;
    }
    // A PDF of the job is offered under the first mail's subject.
    StringsPrinter1->DocumentName = first >= 0 ? std::string(rows[static_cast<std::size_t>(first)].Subject()) : "";
    RunPrintDialog(job);
}

void TForm1::A_ReadmePrnExecute() {
    if (!ReadmeExists) return;
    toolkit::StringList job;
    job.LoadFromFile(ReadmePath);
    // The file name without folder and extension serves as the document name, so a path ending in
    // QIBV.TXT gives QIBV, converted from UTF-8 to Shift_JIS.
    StringsPrinter1->DocumentName = uni2sj::Utf8ToSjis(std::filesystem::path(ReadmePath).stem().string());
    RunPrintDialog(job);
}

void TForm1::A_FindExecute() {
    if (folderModel_->Busy()) return;
    // The dialog edits a copy, so cancelling it leaves the last accepted request as the starting
    // point for next time.
    FindRequest request = LastFind;
    if (!ExecuteFindDialog(this, request)) return;
    LastFind = request;
    FindAndSelect(request);
}

void TForm1::FindAndSelect(const FindRequest& request) {
    // The window stays live while bodies are read: the search works on its own
    // snapshot of the rows, so a sort meanwhile cannot move them under it.
    if (folderModel_->Busy()) return;
    // Kept because the result arrives later, and SelectFound needs to know then whether to select
    // all matches or the first.
    findRequest_ = request;
    // No progress dialog is made when the model does not start the search or when bodies are not
    // searched.
    if (!folderModel_->Find(request.query) || !request.query.body) return;
    findProgress_ = std::make_unique<QProgressDialog>(Text("本文を検索しています..."), Text("キャンセル"), 0,
                                                      static_cast<int>(std::min<std::size_t>(rows_->size(), INT_MAX)), this);
    findProgress_->setObjectName(QStringLiteral("FindProgress"));
    findProgress_->setWindowTitle(toolkit::SjisToQString(messages::FindCaption()));
    findProgress_->setWindowModality(Qt::WindowModal);
    findProgress_->setMinimumDuration(FindProgressDelayMs);
    // With automatic reset the dialog would hide itself on reaching its maximum, before the result
    // has been handled. SelectFound takes it down instead.
    findProgress_->setAutoReset(false);
    findProgress_->setValue(0);
    connect(findProgress_.get(), &QProgressDialog::canceled, folderModel_, &MailFolderModel::Cancel);
}

// Progress without a dialog is ignored, as in a search without bodies or after the dialog has been
// removed. The row count is capped because the dialog counts in int.
void TForm1::ShowFindProgress(std::size_t rowsDone, std::size_t) {
    if (!findProgress_) return;
    if (findProgress_->wasCanceled()) folderModel_->Cancel();
    findProgress_->setValue(static_cast<int>(std::min<std::size_t>(rowsDone, INT_MAX)));
}

// Turns the matches of the searched snapshot into a selection in the list as it is now. A
// cancelled search or one without a match leaves the selection and the body as they were.
void TForm1::SelectFound(const MailSearchResult& result, const MailFolderModel::Rows& searched) {
    // A search that ended as the user cancelled it is cancelled all the same.
    const bool cancelled = result.cancelled || (findProgress_ && findProgress_->wasCanceled());
    findProgress_.reset();
    if (cancelled) return;

    // Rows are matched by their folder position: the list may have been resorted meanwhile.
    std::vector<char> matchedIndex(searched->size(), 0);
    // If the searched rows have Index 2, 0, 1 and the first matches, entry 2 is marked. Should the
    // list meanwhile be in the order 0, 1, 2, the match is found at row 2. An Index outside the
    // table, negative ones included through the unsigned cast, is skipped.
    for (std::size_t i = 0; i < searched->size() && i < result.matches.size(); ++i) {
        const auto index = static_cast<std::size_t>((*searched)[i].Index);
        if (result.matches[i] && index < matchedIndex.size()) matchedIndex[index] = 1;
    }
    const TMailTable& rows = *rows_;
    const int count = std::min(LBoxHedder->Count(), static_cast<int>(rows.size()));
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
    // A pending read-me timer would otherwise fire later and load the current body a second time.
    TimReadme->stop();
    if (findRequest_.selectAll) {
        // One selection of runs: a row at a time would be slow for many thousands.
        QAbstractItemModel* model = LBoxHedder->view()->model();
        QItemSelectionModel* selection = LBoxHedder->view()->selectionModel();
        QItemSelection runs;
        // Neighbouring matches are merged into one range: matches at rows 2, 3, 4 and 9 give the
        // ranges 2 to 4 and 9 to 9.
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
        // The current row is moved without touching the selection, and the next call then replaces
        // the selection with the matches. Selecting by rows extends the ranges of column 0 over
        // all columns.
        selection->setCurrentIndex(model->index(first, 0), QItemSelectionModel::NoUpdate);
        selection->select(runs, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        LBoxHedder->view()->scrollTo(model->index(first, 0));
    } else {
        LBoxHedder->SetItemIndex(first);
    }
    ShowMailBody(first);
}

// The path must equal the stored one exactly, folder included. If no row has it, the result is
// false and nothing changes. Errors in reading the body reach the caller, since no guard is set
// here.
bool TForm1::SelectMailFile(const std::string& path) {
    const int count = std::min(LBoxHedder->Count(), static_cast<int>(rows_->size()));
    for (int r = 0; r < count; ++r) {
        if ((*rows_)[static_cast<std::size_t>(r)].FilePath != path) continue;
        LBoxHedder->SetItemIndex(r);
        ShowMailBody(r);
        return true;
    }
    return false;
}

void TForm1::RunPrintDialog(const toolkit::StringList& job) {
    // The viewer's own section alone holds no printer settings yet.
    const std::string& settings = SettingsReadPath();
    if (!toolkit::FileExists(settings) || HoldsOnlyViewerSettings(settings)) ApplyDefaultPageSettings(*StringsPrinter1);
    // The state before the dialog is noted so that just real changes are written afterwards.
    const std::optional<PrinterChoice> printerBefore = CurrentPrinterChoice(PrinterOf(Printer));
    const std::string pdfFolderBefore = StringsPrinter1->PdfFolder;
    const bool ok = ExecuteStringsPrint(StringsPrinter1.get(), &job);
    // The printer setup applies whether the dialog ended with OK or not.
    RememberPrinterChoice(printerBefore, pdfFolderBefore);
    // Page settings are saved on OK alone, while the printer and the PDF folder were already dealt
    // with above.
    if (ok) SavePrintSettings();
}

// The stored choice is applied if there is one; otherwise the printer keeps its present setup.
void TForm1::RestorePrinterChoice() {
    const std::string& settings = SettingsReadPath();
    StringsPrinter1->PdfFolder = ReadLastPdfFolder(settings);
    if (const std::optional<PrinterChoice> choice = ReadPrinterChoice(settings))
        ApplyPrinterChoice(PrinterOf(Printer), *choice);
}

// Writes what differs from the state before the dialog. A printer choice that cannot be told now
// is not written, and neither is an empty PDF folder, so an earlier entry is not wiped out.
void TForm1::RememberPrinterChoice(const std::optional<PrinterChoice>& before, const std::string& pdfFolderBefore) {
    const std::optional<PrinterChoice> now = CurrentPrinterChoice(PrinterOf(Printer));
    const bool pdfFolderChanged = StringsPrinter1->PdfFolder != pdfFolderBefore && !StringsPrinter1->PdfFolder.empty();
    // One preparation covers both writes and must come before the first of them. It is skipped
    // when nothing changed, so closing the dialog unchanged writes nothing.
    if ((now && now != before) || pdfFolderChanged) PrepareSettingsSave();
    if (now && now != before) WritePrinterChoice(IniPath, *now);
    if (pdfFolderChanged) WriteLastPdfFolder(IniPath, StringsPrinter1->PdfFolder);
}

// Two kinds of failure are rewritten as errors with a message for the user, naming the settings
// file. FormShow calls this under Guarded, so the message is shown and the start goes on.
void TForm1::LoadPrintSettings() {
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

void TForm1::SavePrintSettings() {
    // Outside the program's folder the settings live in the user's, made on the first save.
    const std::filesystem::path folder = std::filesystem::path(IniPath).parent_path();
    // A bare file name has no parent folder, and an empty path must not be passed on for creation.
    // An existing folder is no error for this call.
    if (!folder.empty()) std::filesystem::create_directories(folder);
    PrepareSettingsSave();
    SaveComponentToIni(*StringsPrinter1, IniPath, "StringsPrinter1", "Property");
}

// Decided anew at each call, so reading moves to IniPath as soon as a file exists there. If both
// paths are the same, no lookup on disk is needed.
const std::string& TForm1::SettingsReadPath() const {
    // Once saved to, the user's own copy is the one to read.
    return IniReadPath != IniPath && toolkit::FileExists(IniPath) ? IniPath : IniReadPath;
}

// Must run before each write to IniPath, so that settings still held at IniReadPath can be carried
// over first.
void TForm1::PrepareSettingsSave() { CopySettingsBeforeSave(IniReadPath, IniPath); }

// The one place where the list width changes. Callers may pass a negative or overlong width; it is
// clamped and the panes are laid out at once.
void TForm1::SetListWidth(int width) {
    // No widget is wider than Qt's limit; the panes' arithmetic stays in range.
    listWidth_ = std::clamp(width, 0, QWIDGETSIZE_MAX);
    LayoutPanes();
}

void TForm1::DragSplitter(int dx) {
    // Both panes stay visible and the bar stays inside the window.
    const int most = paneArea_->width() - Spt1->width() - kMinPaneWidth;
    const int width = std::min(listWidth_ + dx, most);
    // The lower bound is the smaller of the pane minimum and the present width. A list already
    // narrower than the minimum, such as the 15 pixels of A_HonbunExecute, therefore does not jump
    // wider at the first drag, yet cannot shrink further. This bound wins over the upper one when
    // the area is too narrow for both.
    SetListWidth(std::max(width, std::min(kMinPaneWidth, listWidth_)));
}

// Places list, bar and body side by side. With an area of 744, a list of 300 and a bar of 4, the
// body starts at 304 and is 440 wide. A list wider than the area leaves the body a width of 0
// rather than a negative one.
void TForm1::LayoutPanes() {
    const int height = paneArea_->height();
    const int total = paneArea_->width();
    LBoxHedder->setGeometry(0, 0, listWidth_, height);
    Spt1->setGeometry(listWidth_, 0, Spt1->width(), height);
    const int memoLeft = listWidth_ + Spt1->width();
    MmoHonbun->setGeometry(memoLeft, 0, std::max(0, total - memoLeft), height);
    LBoxHedder->update();
    MmoHonbun->update();
}

// Watches the pane area, the button strip, the outer panel and the body's viewport. It acts beside
// the normal handling and passes each event on to the base class, so a double click in the text
// also keeps its usual effect.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == paneArea_ && event->type() == QEvent::Resize) {
        LayoutPanes();
    } else if (watched == PnlHyoujiBtn && event->type() == QEvent::Resize) {
        PnlHyoujiBtnResize();
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == MmoHonbun->viewport()) A_Honbun->trigger();
        if (watched == PnlHyouji) A_Mid->trigger();
    }
    return QWidget::eventFilter(watched, event);
}
