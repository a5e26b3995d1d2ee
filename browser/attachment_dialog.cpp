#include "attachment_dialog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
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

QString SystemPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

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
                                                             SystemPath(ChooserStartFolder(startFolder)),
                                                             QFileDialog::ShowDirsOnly);
    return chosen.isEmpty() ? std::string() : toolkit::NativePath(chosen);
}

bool OpenWithDesktop(const std::string& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(SystemPath(path))); }

std::string OpenedAttachmentsFolder() {
    static QPointer<OpenedFolder> folder;
    if (folder.isNull()) {
        folder = new OpenedFolder;
        folder->setParent(QCoreApplication::instance());
    }
    if (!folder->dir.isValid())
        throw toolkit::WriteError("一時フォルダを作れません。 (" + folder->dir.errorString().toStdString() + ")");
    return toolkit::NativePath(folder->dir.path());
}

TAttachmentDialog::TAttachmentDialog(mailparts::MailAttachments mail, const std::string& mailName, QWidget* parent)
    : QDialog(parent), mail_(std::move(mail)) {
    setObjectName(QStringLiteral("AttachmentDialog"));
    setWindowTitle(Text("添付ファイル - ") + SystemPath(std::filesystem::path(mailName).filename().string()));
    auto* layout = new QVBoxLayout(this);

    List = new QTreeWidget(this);
    List->setObjectName(QStringLiteral("AttachmentList"));
    List->setRootIsDecorated(false);
    List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List->setHeaderLabels({Text("名前"), Text("種類"), Text("サイズ")});
    for (const mailparts::Attachment& a : mail_.List()) {
        auto* item = new QTreeWidgetItem(List, {toolkit::SjisToQString(a.name), QString::fromStdString(a.type),
                                                SizeText(a.size)});
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setToolTip(2, QString::number(a.size) + Text(" バイト"));
    }
    List->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    List->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    List->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    List->header()->setStretchLastSection(false);
    List->selectAll();
    if (List->topLevelItemCount() > 0) List->setCurrentItem(List->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    layout->addWidget(List, 1);

    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("AttachmentStatus"));
    Status->setWordWrap(true);
    Status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(Status);

    auto* buttons = new QHBoxLayout;
    SaveButton = new QPushButton(Text("保存..."), this);
    SaveButton->setObjectName(QStringLiteral("SaveButton"));
    OpenButton = new QPushButton(Text("開く"), this);
    OpenButton->setObjectName(QStringLiteral("OpenButton"));
    CloseButton = new QPushButton(Text("閉じる"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    buttons->addWidget(SaveButton);
    buttons->addWidget(OpenButton);
    buttons->addStretch(1);
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);

    const auto guarded = [this](void (TAttachmentDialog::*command)()) {
        return [this, command] {
            try {
                (this->*command)();
            } catch (const std::exception& e) {
                ShowMailErrorBox(this, e);
            }
        };
    };
    connect(SaveButton, &QPushButton::clicked, this, guarded(&TAttachmentDialog::SaveSelected));
    connect(OpenButton, &QPushButton::clicked, this, guarded(&TAttachmentDialog::OpenCurrent));
    connect(List, &QTreeWidget::itemDoubleClicked, this, guarded(&TAttachmentDialog::OpenCurrent));
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(List, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(List, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
    SaveButton->setDefault(true);
    UpdateButtons();
    resize(560, 300);
}

void TAttachmentDialog::UpdateButtons() {
    SaveButton->setEnabled(!List->selectedItems().isEmpty());
    OpenButton->setEnabled(List->currentItem() != nullptr);
}

void TAttachmentDialog::SaveSelected() {
    std::vector<std::size_t> chosen;
    for (int i = 0; i < List->topLevelItemCount(); ++i)
        if (List->topLevelItem(i)->isSelected()) chosen.push_back(static_cast<std::size_t>(i));
    if (chosen.empty()) return;
    const std::string folderPath = ChooseFolder(this, LastFolder);
    if (folderPath.empty()) return;
    LastFolder = folderPath;
    mailparts::AttachmentFolder folder(folderPath);
    std::size_t saved = 0;
    try {
        for (const std::size_t i : chosen) {
            folder.Save(mail_, i);
            ++saved;
        }
    } catch (...) {
        Status->setText(QString::number(saved) + Text(" 件を保存しました: ") + SystemPath(folderPath));
        throw;
    }
    Status->setText(QString::number(saved) + Text(" 件を保存しました: ") + SystemPath(folderPath));
}

void TAttachmentDialog::OpenCurrent() {
    const int i = List->indexOfTopLevelItem(List->currentItem());
    if (i < 0) return;
    mailparts::AttachmentFolder folder(OpenedAttachmentsFolder());
    const std::string path = folder.Save(mail_, static_cast<std::size_t>(i));
    // Another program reads it from here; only this user may.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    if (!OpenFile(path))
        throw toolkit::Error("\"" + path + "\" を開くアプリケーションが見つかりません。");
}
