// The main window's find command: the dialog, the search's progress and the matches selected.
#include <QItemSelectionModel>
#include <QProgressDialog>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <climits>

#include "header_list_box.h"
#include "main_window.h"
#include "message_box.h"
#include "messages.h"
#include "qt_text.h"

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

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
