/*
 * Obtains a file name to save under and returns it as a clean absolute path, or an empty string. A
 * single function slot, shared by the whole program, decides who answers: a filled slot gets the
 * request, otherwise a modal QFileDialog runs. Both answers then pass through the same suffix and
 * path steps.
 */
#include "save_file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace toolkit {
namespace {
std::function<QString(const SaveFileRequest&)>& Hook() {
    static std::function<QString(const SaveFileRequest&)> hook;
    return hook;
}
}  // namespace

QString AskSaveFileName(QWidget* parent, const SaveFileRequest& request) {
    QString path;
    if (Hook()) {
        path = Hook()(request);
    } else {
        QFileDialog dialog(parent, request.caption, request.folder, request.filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Qt's own dialog adds the suffix before it asks about replacing.
        dialog.setDefaultSuffix(request.defaultSuffix);
        dialog.selectFile(request.suggestedName);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) path = dialog.selectedFiles().first();
    }
    if (path.isEmpty()) return {};
    // This matters for a hook's answer: "report" with suffix "pdf" becomes "report.pdf", while
    // "a.txt" stays.
    if (!request.defaultSuffix.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + request.defaultSuffix;
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Nested hooks must end in reverse order, since each restores the one it displaced.
ScopedSaveFileDialogHook::ScopedSaveFileDialogHook(std::function<QString(const SaveFileRequest&)> hook)
    : previous_(std::move(Hook())) {
    Hook() = std::move(hook);
}

ScopedSaveFileDialogHook::~ScopedSaveFileDialogHook() { Hook() = std::move(previous_); }

}  // namespace toolkit
