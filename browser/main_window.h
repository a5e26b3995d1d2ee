// The main window: the mail list, the body view, the layouts and the commands.
#pragma once

#include <QWidget>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "attachment_dialog.h"
#include "find_dialog.h"
#include "folder_chooser.h"
#include "mail_body.h"
#include "mail_body_attachments.h"
#include "mail_folder_model.h"
#include "mail_scan.h"
#include "mail_table.h"
#include "settings_location.h"
#include "viewer_settings.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TStringsPrinter;

namespace toolkit {
class HeaderListBox;
class StringList;
class HintTracker;
class PrinterDevice;
class SplitterBar;
}  // namespace toolkit

class MainWindow : public QWidget {
    Q_OBJECT
public:
    // Builds the window and runs the start-up scan of mailFolder (with or
    // without a trailing separator), its settings and read-me beside the mails
    // as for the portable program.
    explicit MainWindow(const std::string& mailFolder, QWidget* parent = nullptr);
    // The mails of folder, with the settings file and read-me where files says.
    // A scan of that folder already started is taken instead of a new one.
    MainWindow(const std::string& folder, const AppFiles& files, QWidget* parent = nullptr,
               BackgroundScan* startedScan = nullptr);
    ~MainWindow() override;

    // The folder shown, with a trailing separator.
    const std::string& Folder() const { return mailFolder_; }
    // Where the settings are saved.
    const std::string& SettingsPath() const { return settingsPath_; }
    const std::string& ReadmePath() const { return readmePath_; }
    bool ReadmeExists() const { return readmeExists_; }
    // The start's folder held nothing to show: the window closes as it is
    // shown, or, read while it showed, when that is found.
    bool ClosesOnShow() const { return closeOnShow_; }
    // The longest the window waits for a start-up reading before it shows
    // empty and busy, the rows following.
    static constexpr std::chrono::milliseconds kFirstReadWait{100};
    // The list's widths estimated from the folder's texts.
    const ListWidths& Widths() const { return widths_; }
    // The rows the list shows, in its order.
    const TMailTable& Rows() const { return *rows_; }
    // The folder, its rows and the jobs on them.
    MailFolderModel& FolderModel() { return *folderModel_; }
    // The last find, offered again by the dialog.
    const FindRequest& LastFind() const { return lastFind_; }
    // Of the mail shown; nullopt when they could not be counted.
    std::optional<std::size_t> AttachmentCount() const { return attachmentCount_; }
    // The folder the last attachments were saved into.
    const std::string& LastAttachmentFolder() const { return lastAttachmentFolder_; }

    // The printer of the print commands, with the settings the user keeps.
    TStringsPrinter& StringsPrinter() { return *stringsPrinter_; }
    const TStringsPrinter& StringsPrinter() const { return *stringsPrinter_; }

    // What the window asks of the user and of the disk through others; tests stand in.
    struct Seams {
        // The print settings dialog, handed the job's lines.
        std::function<bool(TStringsPrinter* printer, const toolkit::StringList* lines)> runPrintDialog;
        // The device the print commands use; the application's printer while null.
        toolkit::PrinterDevice* printer = nullptr;
        // The body view's text of a mail (its lines joined by LF). The
        // window's own also counts the mail's attachments from the bytes it reads.
        std::function<std::string(const std::string& path)> readBody;
        std::function<void(AttachmentDialog& dialog)> runAttachmentDialog = [](AttachmentDialog& dialog) {
            dialog.exec();
        };
        std::function<bool(QWidget* parent, FindRequest& request)> runFindDialog = &FindDialog::Execute;
        // The folder chooser of the open-folder command.
        FolderChooser chooseFolder = ChooseMailFolder;
        // A body search shows its progress once it has taken this long.
        int findProgressDelayMs = 500;
    };
    Seams& Uses() { return seams_; }

    // Starts reading folder; its mails replace the window's when read. A folder
    // that cannot be read or holds no mail gets its message box and the window
    // keeps its own. False while another job runs.
    bool OpenMailFolder(const std::string& folder);
    // Keeps the folder shown for the next start's folder chooser.
    void RememberFolder();
    // Starts a search; when it ends, selects the matches of request (all, or
    // the first only), makes the first current and shows its body. No match:
    // a message box.
    void FindAndSelect(const FindRequest& request);
    // Makes the mail at path (as listed: folder + name) current and shows its
    // body; false when it is not in the list. While the start-up folder's
    // rows are still coming, it is made current when they come.
    bool SelectMailFile(const std::string& path);

    // Width of the list pane; the body takes what it leaves.
    int ListWidth() const { return listWidth_; }
    void SetListWidth(int width);
    // A drag of the splitter by dx pixels.
    void DragSplitter(int dx);
    static constexpr int kMinPaneWidth = 8;
    toolkit::HintTracker* Hints() const { return hints_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Tests and the benchmarks reach the parts through it.
    friend struct MainWindowProbe;

    void ReadFirstFolder();
    // Says why the start's folder shows nothing (no mail, or no memory); the window is to close.
    void TellFirstFolderEmpty(bool outOfMemory);
    void RestoreSettings();
    void FillMailList(std::optional<int32_t> keep);
    // r < 0: the list's current row.
    void ShowMailBody(int r);
    void ShowHelpHint();
    // "添付ファイル N 件" for a mail with attachments, else empty.
    std::string AttachmentCountText() const;
    // The attachments command and the count for the mail shown.
    void ShowAttachmentState();
    void LayoutButtons();
    void ShowCurrentMail();
    void SortByColumn(int section);
    void EndReadme();
    void PrintMails();
    void PrintReadme();
    void AskAndFind();
    void AskAndOpenFolder();
    void ShowAttachments();
    void BuildControls();
    void BuildActions();
    void BuildMenus();
    QAction* MakeAction(const char* name, const char* caption, const char* hint, const char* shortcut);
    void Resort(MailFolderModel::OrderOf order);
    // The model's answers.
    void ShowOpenedFolder();
    void ShowOpenProblem(const std::string& folder, MailFolderModel::OpenProblem problem);
    void ShowSortedRows();
    void ShowFindProgress(std::size_t rowsDone, std::size_t rows);
    void SelectFound(const MailSearchResult& result, const MailFolderModel::Rows& searched);
    void ShowJobState(bool busy);
    void SetBodyLines(const std::vector<std::string>& lines);
    void SetBodyText(std::string joined);
    void LayoutPanes();
    void SetSectionsToEstimates();
    // The folder in the printer's file name and, for an installed program, the title.
    void NameFolder();
    // Runs a command; an error is shown in the standard error box and the program goes on.
    template <typename F>
    void Guarded(F&& command) {
        try {
            command();
        } catch (const std::exception& e) {
            ShowCommandError(e);
        }
    }
    void ShowCommandError(const std::exception& error);

    void SelectAllMails();
    void CopyMailRows();
    void ShowSubjectsLayout();
    void ShowFirstLayout();
    void ShowBodyLayout();
    void ShowReadme();
    // Hands the job to the settings dialog and keeps the settings on OK.
    void RunPrintDialog(const toolkit::StringList& job);
    void LoadPrintSettings();
    void SavePrintSettings();
    const std::string& SettingsReadPath() const;
    toolkit::PrinterDevice& PrintDevice() const;
    // Before a save to a settings file that does not exist yet.
    void PrepareSettingsSave();
    // The printer and the PDF folder of the last run, and keeping the user's changes of them.
    void RestorePrinterChoice();
    void RememberPrinterChoice(const std::optional<PrinterChoice>& before, const std::string& pdfFolderBefore);

    std::string mailFolder_;
    std::string settingsPath_;
    std::string settingsReadPath_;  // where they are read while settingsPath_ does not exist
    std::string readmePath_;
    bool readmeExists_ = false;
    bool closeOnShow_ = false;
    ListWidths widths_;
    std::optional<std::size_t> attachmentCount_ = 0;
    std::string lastAttachmentFolder_;
    FindRequest lastFind_;
    Seams seams_;
    std::unique_ptr<TStringsPrinter> stringsPrinter_;

    QFrame* viewPanel_;  // list, splitter, body and the buttons under them
    toolkit::HeaderListBox* mailList_;
    toolkit::SplitterBar* splitter_;
    QPlainTextEdit* bodyView_;
    QFrame* buttonRule_;
    QFrame* layoutButtonBar_;
    QPushButton* showSubjectsButton_;
    QPushButton* firstLayoutButton_;
    QPushButton* showBodyButton_;
    QFrame* bottomBar_;
    QFrame* printButtonPanel_;
    QPushButton* printButton_;
    QFrame* helpPanel_;
    QLabel* helpLabel_;
    QFrame* closeButtonPanel_;
    QPushButton* closeButton_;
    QObject* actions_;
    QAction* selectAllMailsAction_;
    QAction* copyMailRowsAction_;
    QAction* sortByDateAction_;
    QAction* sortByNameAction_;
    QAction* sortBySubjectAction_;
    QAction* sortByAddressAction_;
    QAction* printMailsAction_;
    QAction* copyBodyTextAction_;
    QAction* selectBodyTextAction_;
    QAction* showSubjectsAction_;
    QAction* firstLayoutAction_;
    QAction* showBodyAction_;
    QAction* showReadmeAction_;
    QAction* printReadmeAction_;
    QAction* findAction_;
    QAction* openFolderAction_;
    QAction* attachmentsAction_;
    QMenu* listMenu_;
    QMenu* bodyMenu_;
    QTimer* readmeTimer_;  // ends the read-me's showing
    QWidget* paneArea_;
    toolkit::HintTracker* hints_;
    int listWidth_ = 518;
    bool shown_ = false;
    BackgroundScan* startedScan_ = nullptr;  // until ReadFirstFolder takes it
    MailFolderModel* folderModel_;
    MailFolderModel::Rows rows_;
    // The folder asked for by name, for the messages of a failed read.
    std::string openingFolder_;
    // Folders opened after the start are kept for the next one.
    bool rememberOpened_ = false;
    // The start-up folder's rows are still coming: what the start asks of
    // them (to remember the folder, to show a mail) waits for them.
    bool firstFolderPending_ = false;
    bool rememberFirstFolder_ = false;
    std::string firstMailPath_;
    FindRequest findRequest_;
    std::unique_ptr<class QProgressDialog> findProgress_;
    bool installed_ = false;  // the folder is the user's choice, not the program's own
};
