// The main window: the mail list, the body view, the layouts and the commands.
#pragma once

#include <QWidget>
#include <cstdint>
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

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // Builds the window and runs the start-up scan of mailFolder (with or
    // without a trailing separator), its settings and read-me beside the mails
    // as for the portable program.
    explicit TForm1(const std::string& mailFolder, QWidget* parent = nullptr);
    // The mails of folder, with the settings file and read-me where files says.
    // A scan of that folder already started is taken instead of a new one.
    TForm1(const std::string& folder, const AppFiles& files, QWidget* parent = nullptr,
           BackgroundScan* startedScan = nullptr);
    ~TForm1() override;

    // Program-wide state.
    std::string MailFolder;
    std::string IniPath;      // where the settings are saved
    std::string IniReadPath;  // where they are read while IniPath does not exist
    std::string ReadmePath;
    bool ReadmeExists = false;
    bool CloseOnShow = false;
    ListWidths ColumnWidths;

    // Controls, by their design names.
    QFrame* PnlHyouji;
    toolkit::HeaderListBox* LBoxHedder;
    toolkit::SplitterBar* Spt1;
    QPlainTextEdit* MmoHonbun;
    QFrame* PnlBLine;
    QFrame* PnlHyoujiBtn;
    QPushButton* Btn1;
    QPushButton* Btn2;
    QPushButton* Btn3;
    QFrame* PnlBtm;
    QFrame* PnlBtmLft;
    QPushButton* BitBtn2;
    QFrame* PnlHelp;
    QLabel* LblHelp;
    QFrame* PnlBtmRgt;
    QPushButton* BitBtn1;
    QObject* ActionList1;
    QAction* A_SelHedAll;
    QAction* A_HedCopy;
    QAction* A_SortDay;
    QAction* A_SortName;
    QAction* A_SortDaimoku;
    QAction* A_SortAddress;
    QAction* A_PrnOut;
    QAction* A_Copy;
    QAction* A_SelAll;
    QAction* A_Header;
    QAction* A_Mid;
    QAction* A_Honbun;
    QAction* A_About;
    QAction* A_ReadmePrn;
    QAction* A_Find;
    QAction* A_OpenFolder;
    QAction* A_Attach;
    QMenu* PopupMenu1;
    QMenu* PopupMenu2;
    QTimer* TimReadme;
    std::unique_ptr<TStringsPrinter> StringsPrinter1;
    // The printer the print commands use; the application's while null.
    toolkit::PrinterDevice* Printer = nullptr;
    // The print settings dialog; tests put their own in its place.
    std::function<bool(TStringsPrinter*, const toolkit::StringList*)> ExecuteStringsPrint;
    // The body view's text of a mail (its lines joined by LF); a test may
    // stand in. The window's own also counts the mail's attachments from the
    // bytes it reads.
    std::function<std::string(const std::string& path)> LoadMailBody = [this](const std::string& path) {
        MailBodyAndAttachments body = MailBodyWithAttachments(path);
        AttachmentCount = body.attachments;
        return std::move(body.text);
    };
    // Of the mail shown; nullopt when they could not be counted.
    std::optional<std::size_t> AttachmentCount = 0;
    // Runs the attachments dialog; tests drive it themselves.
    std::function<void(TAttachmentDialog& dialog)> RunAttachmentDialog = [](TAttachmentDialog& dialog) { dialog.exec(); };
    // The folder the last attachments were saved into.
    std::string LastAttachmentFolder;
    // The find dialog; tests put their own in its place.
    std::function<bool(QWidget* parent, FindRequest& request)> ExecuteFindDialog = &TFindDialog::Execute;
    // The folder chooser of A_OpenFolder; tests answer it themselves.
    FolderChooser ChooseFolder = ChooseMailFolder;
    // The last find, offered again by the dialog.
    FindRequest LastFind;
    // A body search shows its progress once it has taken this long.
    int FindProgressDelayMs = 500;

    // The rows the list shows, in its order.
    const TMailTable& Rows() const { return *rows_; }
    // The folder, its rows and the jobs on them.
    MailFolderModel& FolderModel() { return *folderModel_; }

    void FormCreate();
    void FormShow();
    void FillMailList(std::optional<int32_t> keep);
    // r < 0: the list's current row.
    void ShowMailBody(int r);
    void ShowHelpHint();
    // "添付ファイル N 件" for a mail with attachments, else empty.
    std::string AttachmentCountText() const;
    // The attachments command and the count for the mail shown.
    void ShowAttachmentState();
    void PnlHyoujiBtnResize();
    void LBoxHedderSelect();
    void LBoxHedderHeaderSectionClick(int section);
    void TimReadmeTimer();
    void A_PrnOutExecute();
    void A_ReadmePrnExecute();
    void A_FindExecute();
    void A_OpenFolderExecute();
    void A_AttachExecute();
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
    // body; false when it is not in the list.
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
    void BuildControls();
    void BuildActions();
    void BuildMenus();
    QAction* MakeAction(const char* name, const char* category, const char* caption, const char* hint,
                        const char* shortcut);
    void Resort(MailFolderModel::OrderOf order);
    // The model's answers.
    void ShowOpenedFolder();
    void ShowOpenProblem(const std::string& folder, MailFolderModel::OpenProblem problem);
    void ShowSortedRows();
    void ShowFindProgress(std::size_t rowsDone, std::size_t rows);
    void SelectFound(const MailSearchResult& result, const MailFolderModel::Rows& searched);
    void ShowJobState(bool busy);
    void SetMemoLines(const std::vector<std::string>& lines);
    void SetMemoText(std::string joined);
    void LayoutPanes();
    void SetSectionsToEstimates();
    // The folder in the printer's file name and, for an installed program, the title.
    void NameFolder();
    // Runs a command; an error is shown in the standard error box and the program goes on.
    template <typename F>
    void Guarded(F&& command);

    void A_SelHedAllExecute();
    void A_HedCopyExecute();
    void A_HeaderExecute();
    void A_MidExecute();
    void A_HonbunExecute();
    void A_AboutExecute();
    // Hands the job to the settings dialog and keeps the settings on OK.
    void RunPrintDialog(const toolkit::StringList& job);
    void LoadPrintSettings();
    void SavePrintSettings();
    const std::string& SettingsReadPath() const;
    // Before a save to a settings file that does not exist yet.
    void PrepareSettingsSave();
    // The printer and the PDF folder of the last run, and keeping the user's changes of them.
    void RestorePrinterChoice();
    void RememberPrinterChoice(const std::optional<PrinterChoice>& before, const std::string& pdfFolderBefore);

    QWidget* paneArea_;
    toolkit::HintTracker* hints_;
    int listWidth_ = 518;
    bool shown_ = false;
    BackgroundScan* startedScan_ = nullptr;  // until FormCreate takes it
    MailFolderModel* folderModel_;
    MailFolderModel::Rows rows_;
    // The folder asked for by name, for the messages of a failed read.
    std::string openingFolder_;
    // Folders opened after the start are kept for the next one.
    bool rememberOpened_ = false;
    FindRequest findRequest_;
    std::unique_ptr<class QProgressDialog> findProgress_;
    bool installed_ = false;  // the folder is the user's choice, not the program's own
};
