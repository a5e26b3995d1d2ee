// The attachments command: its count in the help label, its dialog, saving
// and opening, and the body view left as it was.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "attachment_dialog.h"
#include "file_size_limit.h"
#include "hint_tracker.h"
#include "mail_body.h"
#include "sjis_unicode.h"
#include "window_test_support.h"

using namespace window_test;

namespace {

// Binary mode keeps the bytes as they are on disk, so sizes can be compared. A file that cannot be
// opened reads as an empty string, not as an error.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The sample with a PDF, the one with a forwarded mail and one without attachments.
void WriteAttachmentFolder(const TempFolder& folder) {
    for (const char* name : {"01_meeting.qib", "18_estimate_pdf.qib", "21_forward_rfc822.qib"})
        std::filesystem::copy_file(std::filesystem::path(QIB_SAMPLES_DIR) / name, folder.path() / name);
}

// Compares only the end of each row's path, because the rows carry more than the bare file name.
// The first match wins; -1 means no row has it.
int RowOf(const MainWindow& form, const std::string& name) {
    for (int r = 0; r < static_cast<int>(form.Rows().size()); ++r)
        if (std::string_view(form.Rows()[static_cast<std::size_t>(r)].FilePath).ends_with(name)) return r;
    return -1;
}

// Copies the mails in the constructor, so they are there before a window is opened on the folder.
struct AttachmentFolder : TempFolder {
    explicit AttachmentFolder(const std::string& name) : TempFolder(name) { WriteAttachmentFolder(*this); }
};

// The window on those mails with the forwarded one shown, and a folder to save into.
struct ForwardedMailShown {
    explicit ForwardedMailShown(const std::string& name) : folder(name), saveTo(name + "_out") {
        UserSelects(form, RowOf(form, "21_forward_rfc822.qib"));
    }
    // The order of these members matters: form is built last, from a folder that already holds its
    // mails, and destroyed first, while both folders and the log still exist. The constructor's
    // body selects the mail only after all four are ready.
    AttachmentFolder folder;
    TempFolder saveTo;
    MessageLog log;
    MainWindow form{folder.path().string()};
};

}  // namespace

TEST(AttachmentCommand, CountedFromTheShownMailAndInBothMenus) {
    AttachmentFolder folder("win_attach_count");
    MessageLog log;
    MainWindow form(folder.path().string());
    EXPECT_EQ(AttachmentsAction(form)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+T")));
    EXPECT_EQ(AttachmentsAction(form)->text(), QString::fromUtf8("添付ファイル..."));
    EXPECT_TRUE(ListMenu(form)->actions().contains(AttachmentsAction(form)));
    EXPECT_TRUE(BodyMenu(form)->actions().contains(AttachmentsAction(form)));

    UserSelects(form, RowOf(form, "01_meeting.qib"));
    // A mail without attachments gives a count of 0, which differs from an optional with no value.
    EXPECT_EQ(form.AttachmentCount(), std::optional<std::size_t>(0));
    EXPECT_FALSE(AttachmentsAction(form)->isEnabled());

    UserSelects(form, RowOf(form, "21_forward_rfc822.qib"));
    EXPECT_EQ(form.AttachmentCount(), std::optional<std::size_t>(2));
    EXPECT_TRUE(AttachmentsAction(form)->isEnabled());
    // An empty hint hands the label back to the attachment count.
    form.Hints()->SetCurrentHint({});
    EXPECT_EQ(HelpLabel(form)->text(), QString::fromUtf8("添付ファイル 2 件"));
    // A hint takes the label while it is shown; the body stays as the reader gives it.
    form.Hints()->SetCurrentHint(QStringLiteral("hint"));
    EXPECT_EQ(HelpLabel(form)->text(), QStringLiteral("hint"));
    EXPECT_EQ(Memo(form).toStdString(),
              toolkit::SjisToUtf8(MailBodyText(folder.dir() + "21_forward_rfc822.qib")));
    EXPECT_TRUE(log.messages.empty());
}

TEST(AttachmentCommand, DialogListsSavesWithoutReplacingAndOpens) {
    ForwardedMailShown shown("win_attach_dialog");
    // The names bind by position to the members of ForwardedMailShown, so reordering those members
    // means reordering the names here.
    auto& [folder, saveTo, log, form] = shown;

    std::vector<std::string> starts, opened;
    int runs = 0;
    // The command passes its dialog to this function, and all the clicks happen inside it. A
    // failed ASSERT in here leaves only the function, not the test; runs is raised first so that
    // the check after the trigger still tells whether the dialog was reached.
    form.Uses().runAttachmentDialog = [&](AttachmentDialog& dialog) {
        ++runs;
        ASSERT_EQ(Part<QTreeWidget>(&dialog, "attachmentList")->topLevelItemCount(), 2);
        EXPECT_EQ(Part<QTreeWidget>(&dialog, "attachmentList")->topLevelItem(1)->text(0), QString::fromUtf8("議事録.txt"));
        EXPECT_EQ(Part<QTreeWidget>(&dialog, "attachmentList")->topLevelItem(1)->text(1), QStringLiteral("text/plain"));
        EXPECT_EQ(Part<QTreeWidget>(&dialog, "attachmentList")->topLevelItem(1)->text(2), QString::fromUtf8("93 バイト"));
        // Both rows start out selected, so the first click on save takes both attachments without
        // any selecting.
        EXPECT_EQ(Part<QTreeWidget>(&dialog, "attachmentList")->selectedItems().size(), 2);
        dialog.ChooseFolder = [&](QWidget*, const std::string& start) {
            starts.push_back(start);
            return saveTo.path().string();
        };
        dialog.OpenFile = [&](const std::string& path) {
            opened.push_back(path);
            return true;
        };
        QTest::mouseClick(Part<QPushButton>(&dialog, "saveButton"), Qt::LeftButton);
        // Only the second, a second time: a new name beside the first.
        Part<QTreeWidget>(&dialog, "attachmentList")->clearSelection();
        Part<QTreeWidget>(&dialog, "attachmentList")->topLevelItem(1)->setSelected(true);
        // NoUpdate moves the current item but leaves the selection just made untouched.
        Part<QTreeWidget>(&dialog, "attachmentList")->setCurrentItem(Part<QTreeWidget>(&dialog, "attachmentList")->topLevelItem(1), 0, QItemSelectionModel::NoUpdate);
        QTest::mouseClick(Part<QPushButton>(&dialog, "saveButton"), Qt::LeftButton);
        EXPECT_TRUE(Part<QLabel>(&dialog, "attachmentStatus")->text().startsWith(QString::fromUtf8("1 件を保存しました")));
        QTest::mouseClick(Part<QPushButton>(&dialog, "openButton"), Qt::LeftButton);
    };
    AttachmentsAction(form)->trigger();
    ASSERT_EQ(runs, 1);
    EXPECT_TRUE(log.messages.empty());
    // The first save has no earlier folder to offer, so its chooser starts at an empty path; the
    // second starts at the folder the first one used.
    EXPECT_EQ(starts, (std::vector<std::string>{"", saveTo.path().string()}));
    EXPECT_EQ(form.LastAttachmentFolder(), saveTo.path().string());

    const std::string minutes = ReadFile(saveTo.path() / "議事録.txt");
    EXPECT_EQ(minutes.size(), 93u);
    // The second save found the name taken and put "-2" before the extension; the first file still
    // has its 93 bytes.
    EXPECT_EQ(ReadFile(saveTo.path() / "議事録-2.txt"), minutes);
    EXPECT_TRUE(std::filesystem::exists(saveTo.path() / "会議の議事録.eml"));
    ASSERT_EQ(opened.size(), 1u);
    // Opening works on a copy in a folder of its own, not on the file saved before, and the copy
    // can be read and written by its owner alone.
    EXPECT_EQ(std::filesystem::path(opened[0]).parent_path().string(), OpenedAttachmentsFolder());
    EXPECT_EQ(ReadFile(opened[0]), minutes);
    EXPECT_EQ(std::filesystem::status(opened[0]).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(AttachmentCommand, ErrorsNameTheFileAndItsReason) {
    ForwardedMailShown shown("win_attach_error");
    auto& [folder, saveTo, log, form] = shown;
    // Captured by reference below, so changing it between the two clicks sends the second save to
    // a folder that exists.
    std::string chosen = saveTo.path().string() + "/missing";
    form.Uses().runAttachmentDialog = [&](AttachmentDialog& dialog) {
        dialog.ChooseFolder = [&](QWidget*, const std::string&) { return chosen; };
        QTest::mouseClick(Part<QPushButton>(&dialog, "saveButton"), Qt::LeftButton);
        // Files may grow to 100 bytes only: the forwarded mail cannot be written whole.
        chosen = saveTo.path().string();
        // The text attachment's 93 bytes would fit under this limit, so the failure has to come
        // from the forwarded mail, and the message must name that one.
        const FileSizeLimit limit(100);
        QTest::mouseClick(Part<QPushButton>(&dialog, "saveButton"), Qt::LeftButton);
    };
    AttachmentsAction(form)->trigger();
    ASSERT_EQ(log.messages.size(), 2u);
    EXPECT_NE(log.messages[0].text.find("missing"), std::string::npos) << log.messages[0].text;
    // Messages are logged in Shift_JIS, so the Japanese file name can be searched for only after
    // conversion; "missing" above is plain ASCII and needs none.
    const std::string second = toolkit::SjisToUtf8(log.messages[1].text);
    EXPECT_NE(second.find("会議の議事録.eml"), std::string::npos) << second;
    EXPECT_NE(second.find(std::strerror(EFBIG)), std::string::npos) << second;
    // Nothing may stay behind after the failed save: neither the part of the mail that was written
    // nor the smaller attachment.
    EXPECT_TRUE(std::filesystem::is_empty(saveTo.path()));
}
