/*
 * Asks for a folder with Qt's directory dialog, converting paths between the system's form and
 * Qt's on the way in and out.
 */
#include "folder_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <filesystem>
#include <system_error>

#include "messages.h"
#include "qt_text.h"

std::string ChooserStartFolder(const std::string& startFolder) {
    std::error_code ec;
    // The error_code form makes a failed look-up count as "not a folder" instead of throwing.
    if (!startFolder.empty() && std::filesystem::is_directory(startFolder, ec)) return startFolder;
    return toolkit::PathFromQt(QDir::homePath()).string();
}

std::string ChooseMailFolder(QWidget* parent, const std::string& startFolder) {
    const QString chosen = QFileDialog::getExistingDirectory(
        parent, toolkit::SjisToQString(messages::ChooseFolderCaption()),
        toolkit::QtFromPath(ChooserStartFolder(startFolder)), QFileDialog::ShowDirsOnly);
    return chosen.isEmpty() ? std::string() : toolkit::PathFromQt(chosen).string();
}
