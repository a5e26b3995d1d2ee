// The mail folder a window shows: its rows as an immutable snapshot, and the
// jobs that make new ones (reading a folder, sorting) or read the mails (a
// body search), each on a pool thread while the event loop goes on. One job
// at a time; results arrive by signals on the model's own thread.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mail_scan.h"
#include "mail_search.h"
#include "mail_table.h"

class MailFolderModel : public QObject {
    Q_OBJECT
public:
    using Rows = std::shared_ptr<const TMailTable>;
    using OrderOf = SortOrder (*)(const TMailTable&);
    // Why a folder was not opened.
    enum class OpenProblem { Unreadable, NoMail, NoMemory };

    explicit MailFolderModel(QObject* parent = nullptr);
    // A job still running is cancelled and waited for.
    ~MailFolderModel() override;

    // Never null; a snapshot is never changed, a new one replaces it.
    const Rows& Table() const { return rows_; }
    // With a trailing separator.
    const std::string& Folder() const { return folder_; }
    const ListWidths& Widths() const { return widths_; }
    // Entries of the folder that matched but could not be read.
    const std::vector<std::string>& UnreadableEntries() const { return unreadable_; }
    bool Busy() const { return busy_; }

    // Shows the rows of a scan already made (the start's), sorted by date;
    // folderOpened follows before it returns.
    void Adopt(std::string folder, MailScan scan);
    // Reads folder (with a trailing separator), widths for an item font of
    // pixel height itemFontHeight: folderOpened or openFailed. False while
    // another job runs.
    bool Open(std::string folder, int itemFontHeight);
    // The same for a reading started before (the start's, still going), waited
    // for on a pool thread; started must outlive the job.
    bool OpenStarted(BackgroundScan& started, int itemFontHeight);
    // Puts the rows in order: a small table at once (sorted follows before
    // this returns), a large one on a pool thread. False while a job runs.
    bool Sort(OrderOf order);
    // Matches every row: findProgress now and then, then found; a search of
    // a small table's fields alone at once (found before this returns). False
    // while a job runs.
    bool Find(MailQuery query);
    // Ends the job running as soon as it can; a cancelled find reports found
    // with its result marked cancelled, a cancelled sort or read reports nothing.
    void Cancel();

    // Tables at least this large are sorted on a pool thread.
    static constexpr std::size_t kSortedAside = 1 << 16;

signals:
    void busyChanged(bool busy);
    // Table(), Folder(), Widths() and UnreadableEntries() are of a new folder.
    void folderOpened();
    void openFailed(const std::string& folder, MailFolderModel::OpenProblem problem);
    // Table() holds the same rows in a new order.
    void sorted();
    void findProgress(std::size_t rowsDone, std::size_t rows);
    // rows: the snapshot searched (the rows of matches), which may no longer be Table().
    void found(const MailSearchResult& result, const MailFolderModel::Rows& rows);
    // A sort or a find that threw (out of memory): the rows stay as they were.
    void failed(const std::exception_ptr& error);

private:
    struct OpenResult {
        MailScan scan;
        std::string folder;
        bool unreadable = false;
        bool noMemory = false;
    };
    template <typename T>
    struct Outcome {
        T value{};
        std::exception_ptr error;
    };
    void SetBusy(bool busy);
    bool StartOpening(std::string folder, std::function<MailScan()> scanFolder);
    void OpenDone();
    void SortDone();
    void FindDone();

    Rows rows_;
    std::string folder_;
    ListWidths widths_;
    std::vector<std::string> unreadable_;
    bool busy_ = false;

    std::shared_ptr<std::atomic<bool>> cancel_;
    std::shared_ptr<std::atomic<std::size_t>> done_;
    QFutureWatcher<OpenResult> opening_;
    QFutureWatcher<Outcome<Rows>> sorting_;
    QFutureWatcher<Outcome<MailSearchResult>> finding_;
    Rows searched_;
    QTimer progressTimer_;
};
