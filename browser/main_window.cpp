#include "main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "body_view_text.h"
#include "errors.h"
#include "header_list_box.h"
#include "hint_text.h"
#include "hint_tracker.h"
#include "mail_body.h"
#include "mail_error_text.h"
#include "main_print_job.h"
#include "message_box.h"
#include "messages.h"
#include "open_target.h"
#include "print_settings_dialog.h"
#include "qt_text.h"
#include "screen_fit.h"
#include "sjis_unicode.h"
#include "splitter_bar.h"
#include "string_list.h"
#include "strings_printer.h"
#include "system_text.h"
#include "text_file.h"
#include "text_view_layout.h"
#include "viewer_settings.h"

namespace {

// The busy cursor while a folder is read.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

MainWindow::MainWindow(const std::string& mailFolder, QWidget* parent)
    : MainWindow(mailFolder, PortableAppFiles(mailFolder), parent) {}

MainWindow::MainWindow(const std::string& folder, const AppFiles& files, QWidget* parent, BackgroundScan* startedScan)
    : QWidget(parent),
      folderModel_(new MailFolderModel(this)),
      rows_(folderModel_->Table()) {
    stringsPrinter_ = std::make_unique<TStringsPrinter>("StringsPrinter1");
    seams_.runPrintDialog = [this](TStringsPrinter* printer, const toolkit::StringList* lines) {
        return PrintSettingsDialog::ExecuteStringsPrint(printer, lines, PrintDevice());
    };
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
    ApplyMainPrinterDesign(*stringsPrinter_);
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

MainWindow::~MainWindow() {
    // A job still running ends with the model; its busy cursor goes with the window.
    if (folderModel_->Busy()) QApplication::restoreOverrideCursor();
}

void MainWindow::ShowCommandError(const std::exception& error) { ShowMailErrorBox(this, error); }

void MainWindow::ReadFirstFolder() {
    readmeExists_ = toolkit::FileExists(readmePath_);
    NameFolder();

    connect(hints_, &toolkit::HintTracker::hintChanged, this, [this] { ShowHelpHint(); });

    BackgroundScan* started = std::exchange(startedScan_, nullptr);
    // A large folder still being read: the window shows at once, busy, and the rows follow.
    if (started != nullptr && !started->EndsWithin(kFirstReadWait)) {
        firstFolderPending_ = true;
        folderModel_->OpenStarted(*started, mailList_->ItemFontHeight());
        return;
    }
    MailScan scan;
    try {
        scan = started ? started->Take(mailList_->ItemFontHeight())
                       : ScanMailFolder(mailFolder_, mailList_->ItemFontHeight());
    } catch (const std::bad_alloc&) {
        TellFirstFolderEmpty(true);
        return;
    } catch (const toolkit::Error&) {
        scan.noMailFiles = true;  // a folder that cannot be listed holds no mail we can show
    }
    widths_ = scan.columnWidths;
    if (scan.noMailFiles) {
        TellFirstFolderEmpty(false);
        return;
    }
    closeOnShow_ = false;
    folderModel_->Adopt(mailFolder_, std::move(scan));
}

void MainWindow::TellFirstFolderEmpty(bool outOfMemory) {
    if (outOfMemory)
        toolkit::ShowMessageBox(this, messages::NoMemoryCaption(), messages::NoMemoryText());
    else
        toolkit::ShowMessageBox(this, messages::NoMailCaption(), messages::NoMailText());
    closeOnShow_ = true;
}

void MainWindow::NameFolder() {
    const std::string folder = mailFolder_.substr(0, mailFolder_.size() - 1);
    stringsPrinter_->SetFileName(toolkit::SjisFromPath(folder));
    // An installed program shows any folder: its title says which.
    QString title = toolkit::SjisToQString(messages::AppTitle());
    if (installed_) title += QStringLiteral(" - ") + toolkit::QtFromPath(folder);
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
            names += toolkit::SjisFromPath(name);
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
    const bool first = std::exchange(firstFolderPending_, false);
    if (first ? std::exchange(rememberFirstFolder_, false) : rememberOpened_) RememberFolder();
    if (firstUnreadable) return;
    // The row whose body is shown is the current one, as any row the user picks.
    if (!rows_->empty()) mailList_->SetItemIndex(0);
    Guarded([this] { ShowMailBody(0); });
    if (first && !firstMailPath_.empty()) SelectMailFile(std::exchange(firstMailPath_, {}));
}

void MainWindow::ShowOpenProblem(const std::string& folder, MailFolderModel::OpenProblem problem) {
    if (std::exchange(firstFolderPending_, false)) {
        // Told as when the start reads the folder before the window shows; nothing is left to show.
        TellFirstFolderEmpty(problem == MailFolderModel::OpenProblem::NoMemory);
        close();
        return;
    }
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
    std::optional<AttachmentDialog> dialog;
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
    // Only a folder that turns out to hold mails.
    if (firstFolderPending_) {
        rememberFirstFolder_ = true;
        return;
    }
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
    // The window system tells the pointer's Enter only after the first frame:
    // that frame already shows the hint of what lies under the pointer.
    hints_->SetCurrentHint(toolkit::HintTracker::HintAt(*this, QCursor::pos()));
    RestoreSettings();
    toolkit::LayOutVisibleLines(*bodyView_);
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
        if (FitsBodyView(text)) {
            SetBodyText(std::move(text));
            shown = true;
        }
    } catch (const std::bad_alloc&) {
    }
    if (!shown) {
        bodyView_->clear();
        toolkit::ShowMessageBox(this, messages::TooLargeCaption(),
                                messages::TooLargeText() + '\n' + toolkit::SjisFromPath(path), toolkit::MessageKind::Error);
    }
}

bool MainWindow::SelectMailFile(const std::string& path) {
    if (firstFolderPending_) {
        firstMailPath_ = path;  // chosen once the rows are there
        return false;
    }
    const int count = std::min(mailList_->Count(), static_cast<int>(rows_->size()));
    for (int r = 0; r < count; ++r) {
        if ((*rows_)[static_cast<std::size_t>(r)].FilePath != path) continue;
        mailList_->SetItemIndex(r);
        ShowMailBody(r);
        return true;
    }
    return false;
}

void MainWindow::SetBodyText(std::string joined) {
    bodyView_->setPlainText(BodyViewText(std::move(joined)));
    if (bodyView_->isVisible()) toolkit::LayOutVisibleLines(*bodyView_);
}

void MainWindow::SetBodyLines(const std::vector<std::string>& lines) {
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) joined.push_back('\n');
        joined += lines[i];
    }
    SetBodyText(std::move(joined));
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
    SetBodyLines(readme.Lines());
    if (!readmeTimer_->isActive()) readmeTimer_->start();
}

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

