/*
 * Lists the attachments of a mail in a tree, then writes the selected ones to a folder or hands
 * the current one to the desktop. A row's number is also the attachment's index in mail_, which
 * ties the constructor's filling order to both commands. Saving asks ChooseFolder for the place
 * and keeps it in LastFolder; opening saves into one temporary folder shared by the whole program
 * and passes the resulting path to OpenFile. The commands simply throw on failure, and the
 * handlers connected to the buttons and to a double click show the error.
 */
#include "attachment_dialog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>

#include "attachment_folder.h"
#include "errors.h"
#include "mail_error_text.h"
#include "message_box.h"
#include "qt_text.h"

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// 1023 stays in bytes, 1536 becomes 1.5 KB and 1048576 becomes 1.0 MB. Rounding comes after the
// choice of unit, so 1048575 shows as 1024.0 KB.
QString SizeText(std::uint64_t size) {
    if (size < 1024) return QString::number(size) + Text(" バイト");
    if (size < 1024 * 1024) return QString::number(static_cast<double>(size) / 1024, 'f', 1) + QStringLiteral(" KB");
    return QString::number(static_cast<double>(size) / (1024 * 1024), 'f', 1) + QStringLiteral(" MB");
}

// Owned by the application, so the folder goes when the program ends.
class OpenedFolder : public QObject {
public:
    QTemporaryDir dir;
};

}  // namespace

std::string ChooseSaveFolder(QWidget* parent, const std::string& startFolder) {
    const QString chosen = QFileDialog::getExistingDirectory(parent, Text("添付ファイルの保存先"),
                                                             toolkit::QtFromPath(ChooserStartFolder(startFolder)),
                                                             QFileDialog::ShowDirsOnly);
    // A cancelled chooser gives an empty string, which SaveSelected takes as a request to do
    // nothing.
    return chosen.isEmpty() ? std::string() : toolkit::PathFromQt(chosen).string();
}

bool OpenWithDesktop(const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(toolkit::QtFromPath(path)));
}

std::string OpenedAttachmentsFolder() {
    // The QPointer turns null when the application deletes the folder object, so a call under a
    // later application makes a new one instead of using a dead pointer.
    static QPointer<OpenedFolder> folder;
    if (folder.isNull()) {
        folder = new OpenedFolder;
        folder->setParent(QCoreApplication::instance());
    }
    // Checked on each call, because the object is kept even when its folder could not be made:
    // later calls then throw as well and do not try again.
    if (!folder->dir.isValid())
        throw toolkit::WriteError("一時フォルダを作れません。 (" + folder->dir.errorString().toStdString() + ")");
    return toolkit::PathFromQt(folder->dir.path()).string();
}

AttachmentDialog::AttachmentDialog(mailparts::MailAttachments mail, const std::string& mailName, QWidget* parent)
    : QDialog(parent), mail_(std::move(mail)) {
    setObjectName(QStringLiteral("AttachmentDialog"));
    setWindowTitle(Text("添付ファイル - ") + toolkit::QtFromPath(std::filesystem::path(mailName).filename()));
    auto* layout = new QVBoxLayout(this);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("attachmentList"));
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setHeaderLabels({Text("名前"), Text("種類"), Text("サイズ")});
    // Rows are added in List() order and must stay in it, since saving and opening use the row
    // number as the attachment index.
    for (const mailparts::Attachment& a : mail_.List()) {
        auto* item = new QTreeWidgetItem(list_, {toolkit::SjisToQString(a.name), QString::fromStdString(a.type),
                                                SizeText(a.size)});
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setToolTip(2, QString::number(a.size) + Text(" バイト"));
    }
    list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    list_->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    list_->header()->setStretchLastSection(false);
    list_->selectAll();
    // NoUpdate moves the current item without touching the selection; otherwise only the first row
    // would stay selected and saving would no longer start out with all attachments.
    if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    layout->addWidget(list_, 1);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("attachmentStatus"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(status_);

    auto* buttons = new QHBoxLayout;
    saveButton_ = new QPushButton(Text("保存..."), this);
    saveButton_->setObjectName(QStringLiteral("saveButton"));
    openButton_ = new QPushButton(Text("開く"), this);
    openButton_->setObjectName(QStringLiteral("openButton"));
    closeButton_ = new QPushButton(Text("閉じる"), this);
    closeButton_->setObjectName(QStringLiteral("closeButton"));
    buttons->addWidget(saveButton_);
    buttons->addWidget(openButton_);
    buttons->addStretch(1);
    buttons->addWidget(closeButton_);
    layout->addLayout(buttons);

    // An exception must not pass through Qt's event handling, so each command is wrapped in a
    // handler that shows it in a box.
    const auto guarded = [this](void (AttachmentDialog::*command)()) {
        return [this, command] {
            try {
                (this->*command)();
            } catch (const std::exception& e) {
                ShowMailErrorBox(this, e);
            }
        };
    };
    connect(saveButton_, &QPushButton::clicked, this, guarded(&AttachmentDialog::SaveSelected));
    connect(openButton_, &QPushButton::clicked, this, guarded(&AttachmentDialog::OpenCurrent));
    connect(list_, &QTreeWidget::itemDoubleClicked, this, guarded(&AttachmentDialog::OpenCurrent));
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(list_, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
    saveButton_->setDefault(true);
    // Needed once by hand, as the selection above was made before the signals were connected.
    UpdateButtons();
    resize(560, 300);
}

void AttachmentDialog::UpdateButtons() {
    saveButton_->setEnabled(!list_->selectedItems().isEmpty());
    openButton_->setEnabled(list_->currentItem() != nullptr);
}

void AttachmentDialog::SaveSelected() {
    std::vector<std::size_t> chosen;
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        if (list_->topLevelItem(i)->isSelected()) chosen.push_back(static_cast<std::size_t>(i));
    if (chosen.empty()) return;
    const std::string folderPath = ChooseFolder(this, LastFolder);
    if (folderPath.empty()) return;
    // Remembered before the first write, so the next chooser starts here even if a save fails.
    LastFolder = folderPath;
    mailparts::AttachmentFolder folder(folderPath);
    std::size_t saved = 0;
    try {
        for (const std::size_t i : chosen) {
            folder.Save(mail_, i);
            ++saved;
        }
    } catch (...) {
        // If the second of three fails, this reports 1 saved, the third is not tried, and the
        // rethrown error goes on to the caller.
        status_->setText(QString::number(saved) + Text(" 件を保存しました: ") + toolkit::QtFromPath(folderPath));
        throw;
    }
    status_->setText(QString::number(saved) + Text(" 件を保存しました: ") + toolkit::QtFromPath(folderPath));
}

void AttachmentDialog::OpenCurrent() {
    const int i = list_->indexOfTopLevelItem(list_->currentItem());
    // With no current item the index is -1 and there is nothing to open.
    if (i < 0) return;
    mailparts::AttachmentFolder folder(OpenedAttachmentsFolder());
    const std::string path = folder.Save(mail_, static_cast<std::size_t>(i));
    // Another program reads it from here; only this user may.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    if (!OpenFile(path))
        throw toolkit::Error("\"" + path + "\" を開くアプリケーションが見つかりません。");
}
