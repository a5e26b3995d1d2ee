// The attachments of one mail: listed, saved into a folder, opened with the
// desktop's application.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "folder_chooser.h"
#include "mail_parts.h"

class QLabel;
class QPushButton;
class QTreeWidget;

// Qt's folder chooser, captioned for saving, starting at startFolder (else home).
std::string ChooseSaveFolder(QWidget* parent, const std::string& startFolder);
// Opens a file with the desktop's default application.
bool OpenWithDesktop(const std::string& path);
// A folder only this user can read, removed when the program ends, for the
// attachments opened.
std::string OpenedAttachmentsFolder();

class AttachmentDialog : public QDialog {
    Q_OBJECT
public:
    // mailName: the mail's file, for the caption.
    AttachmentDialog(mailparts::MailAttachments mail, const std::string& mailName, QWidget* parent = nullptr);

    // Where the folder chooser starts; after a save, the folder saved into.
    std::string LastFolder;
    FolderChooser ChooseFolder = ChooseSaveFolder;
    std::function<bool(const std::string& path)> OpenFile = OpenWithDesktop;

    // 保存...: the selected attachments into a folder the user chooses.
    void SaveSelected();
    // 開く: the current attachment, saved in the private folder and opened.
    void OpenCurrent();

private:
    void UpdateButtons();

    QTreeWidget* list_;
    QPushButton* saveButton_;
    QPushButton* openButton_;
    QPushButton* closeButton_;
    QLabel* status_;

    mailparts::MailAttachments mail_;
};
