// The platform's dialog that asks for the name of a file to write. Tests
// answer it through a hook, since a modal dialog would block them.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace toolkit {

struct SaveFileRequest {
    QString caption;
    QString folder;         // where the dialog opens
    QString suggestedName;  // offered in the name field
    QString filter;         // e.g. "PDF ファイル (*.pdf)"
    QString defaultSuffix;  // added to a name typed without one, before the replace check
};

// The chosen file's full path; empty when the user cancelled. The dialog asks
// before a file is replaced.
QString AskSaveFileName(QWidget* parent, const SaveFileRequest& request);

// Answers the dialog while it lives.
class ScopedSaveFileDialogHook {
public:
    explicit ScopedSaveFileDialogHook(std::function<QString(const SaveFileRequest&)> hook);
    ~ScopedSaveFileDialogHook();
    ScopedSaveFileDialogHook(const ScopedSaveFileDialogHook&) = delete;
    ScopedSaveFileDialogHook& operator=(const ScopedSaveFileDialogHook&) = delete;

private:
    std::function<QString(const SaveFileRequest&)> previous_;
};

}  // namespace toolkit
