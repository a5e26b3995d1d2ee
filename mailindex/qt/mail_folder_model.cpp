/*
 * Opens, sorts and searches a mail folder, one job at a time, with the long work on QtConcurrent
 * threads. Jobs read an immutable snapshot of the rows and hand back a result; the matching Done
 * handler takes it, ends the busy state and then swaps in new rows or reports by signal. A start
 * while busy is refused with false. The cancel flag and the row count are shared with the worker
 * through shared pointers, and each new job clears the flag first.
 */
#include "mail_folder_model.h"

#include <QtConcurrent/QtConcurrentRun>
#include <new>
#include <utility>

#include "errors.h"

namespace {

// One shared empty table, so that rows_ is never null and Sort and Find can use it before a folder
// is opened.
MailFolderModel::Rows EmptyRows() {
    static const MailFolderModel::Rows empty = std::make_shared<const TMailTable>();
    return empty;
}

}  // namespace

MailFolderModel::MailFolderModel(QObject* parent)
    : QObject(parent),
      rows_(EmptyRows()),
      cancel_(std::make_shared<std::atomic<bool>>(false)),
      done_(std::make_shared<std::atomic<std::size_t>>(0)) {
    connect(&opening_, &QFutureWatcherBase::finished, this, &MailFolderModel::OpenDone);
    connect(&sorting_, &QFutureWatcherBase::finished, this, &MailFolderModel::SortDone);
    connect(&finding_, &QFutureWatcherBase::finished, this, &MailFolderModel::FindDone);
    progressTimer_.setInterval(50);
    // Polls the count the worker stores; searched_ is null outside a background search, which
    // gives a total of 0.
    connect(&progressTimer_, &QTimer::timeout, this,
            [this] { emit findProgress(done_->load(), searched_ ? searched_->size() : 0); });
}

// Only a body search looks at the flag while it runs; a sort goes on to its end, so the wait can
// last that long.
MailFolderModel::~MailFolderModel() {
    // The jobs hold their own snapshots; only the wait is left to do.
    cancel_->store(true);
    // A watcher never given a job would wait for ever.
    for (QFutureWatcherBase* job : std::initializer_list<QFutureWatcherBase*>{&opening_, &sorting_, &finding_})
        if (job->isStarted()) job->waitForFinished();
}

void MailFolderModel::SetBusy(bool busy) {
    if (!busy) progressTimer_.stop();
    if (busy_ == busy) return;
    busy_ = busy;
    emit busyChanged(busy);
}

void MailFolderModel::Cancel() { cancel_->store(true); }

// Sorts only a scan that comes in unsorted; those from StartOpening were sorted on the worker. All
// members are set before the signal, so its slots see the new folder whole.
void MailFolderModel::Adopt(std::string folder, MailScan scan) {
    if (!scan.sortedByDate) SortByDate(scan.table);
    folder_ = std::move(folder);
    widths_ = scan.columnWidths;
    unreadable_ = std::move(scan.failedEntries);
    rows_ = std::make_shared<const TMailTable>(std::move(scan.table));
    emit folderOpened();
}

bool MailFolderModel::Open(std::string folder, int itemFontHeight) {
    // Copied, not moved: the reading holds its own copy of the name.
    return StartOpening(folder, [folder, itemFontHeight] { return ScanMailFolder(folder, itemFontHeight); });
}

bool MailFolderModel::OpenStarted(BackgroundScan& started, int itemFontHeight) {
    // The job keeps a reference: started must live until the job has ended. When busy, Take is not
    // called.
    return StartOpening(started.Folder(), [&started, itemFontHeight] { return started.Take(itemFontHeight); });
}

bool MailFolderModel::StartOpening(std::string folder, std::function<MailScan()> scanFolder) {
    if (Busy()) return false;
    cancel_->store(false);
    SetBusy(true);
    opening_.setFuture(QtConcurrent::run([folder = std::move(folder), scanFolder = std::move(scanFolder)] {
        OpenResult result;
        result.folder = folder;
        try {
            result.scan = scanFolder();
            // Sorted here so that Adopt need not do it on the event loop.
            if (!result.scan.noMailFiles && !result.scan.sortedByDate) {
                SortByDate(result.scan.table);
                result.scan.sortedByDate = true;
            }
        } catch (const std::bad_alloc&) {
            result.noMemory = true;
        } catch (const toolkit::Error&) {
            result.unreadable = true;
        }
        return result;
    }));
    return true;
}

void MailFolderModel::OpenDone() {
    OpenResult result = opening_.future().takeResult();
    // Read before SetBusy: a slot of busyChanged may start another job, which clears the flag.
    const bool cancelled = cancel_->load();
    SetBusy(false);
    if (cancelled) return;
    if (result.noMemory) {
        emit openFailed(result.folder, OpenProblem::NoMemory);
    } else if (result.unreadable) {
        emit openFailed(result.folder, OpenProblem::Unreadable);
    } else if (result.scan.noMailFiles) {
        emit openFailed(result.folder, OpenProblem::NoMail);
    } else {
        Adopt(std::move(result.folder), std::move(result.scan));
    }
}

bool MailFolderModel::Sort(OrderOf order) {
    if (Busy()) return false;
    if (rows_->size() < kSortedAside) {
        // Others may hold the current snapshot, so a copy is sorted and swapped in; it shares the
        // texts, not the rows.
        auto next = std::make_shared<TMailTable>(*rows_);
        ApplySortOrder(*next, order(*next));
        rows_ = std::move(next);
        emit sorted();
        return true;
    }
    cancel_->store(false);
    SetBusy(true);
    // The new table is made aside as well: the event loop only swaps it in.
    sorting_.setFuture(QtConcurrent::run([rows = rows_, order] {
        Outcome<Rows> outcome;
        try {
            auto next = std::make_shared<TMailTable>(*rows);
            ApplySortOrder(*next, order(*rows));
            outcome.value = std::move(next);
        } catch (...) {
            outcome.error = std::current_exception();
        }
        return outcome;
    }));
    return true;
}

void MailFolderModel::SortDone() {
    Outcome<Rows> outcome = sorting_.future().takeResult();
    const bool cancelled = cancel_->load();
    SetBusy(false);
    if (cancelled) return;
    if (outcome.error) {
        emit failed(outcome.error);
        return;
    }
    rows_ = std::move(outcome.value);
    emit sorted();
}

// True means the search was accepted, even if it then fails; a small search emits its signal
// before returning.
bool MailFolderModel::Find(MailQuery query) {
    if (Busy()) return false;
    if (!query.body && rows_->size() < kSortedAside) {
        // The list's own fields of a small table: found at once.
        Rows searched = rows_;
        MailSearchResult result;
        try {
            result = FindMails(*searched, query);
        } catch (...) {
            emit failed(std::current_exception());
            return true;
        }
        // The matches are row numbers of this very table, so it goes along in case rows_ is
        // replaced.
        emit found(result, searched);
        return true;
    }
    cancel_->store(false);
    done_->store(0);
    searched_ = rows_;
    SetBusy(true);
    if (query.body) progressTimer_.start();
    finding_.setFuture(
        QtConcurrent::run([rows = rows_, query = std::move(query), cancel = cancel_, done = done_] {
            const SearchProgress progress = [&](std::size_t rowsDone) {
                done->store(rowsDone);
                return !cancel->load();
            };
            Outcome<MailSearchResult> outcome;
            try {
                // A search of the fields alone gets no progress callback, so a cancel shows only
                // in the check after it.
                outcome.value = FindMails(*rows, query, query.body ? progress : SearchProgress());
            } catch (...) {
                outcome.error = std::current_exception();
            }
            if (cancel->load()) outcome.value.cancelled = true;
            return outcome;
        }));
    return true;
}

void MailFolderModel::FindDone() {
    Outcome<MailSearchResult> outcome = finding_.future().takeResult();
    // Moved out before SetBusy, as a slot may start a new search that sets searched_ again.
    Rows searched = std::move(searched_);
    SetBusy(false);
    if (outcome.error)
        emit failed(outcome.error);
    else
        emit found(outcome.value, searched);
}
