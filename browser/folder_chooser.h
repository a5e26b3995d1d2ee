// The folder chooser: where the user picks a folder of mails.
#pragma once

#include <functional>
#include <string>

class QWidget;

// Returns the chosen folder (the system's path), empty when the user cancels.
using FolderChooser = std::function<std::string(QWidget* parent, const std::string& startFolder)>;

// Qt's folder dialog, starting at startFolder, else at the home folder.
std::string ChooseMailFolder(QWidget* parent, const std::string& startFolder);

// startFolder when it is a folder that is there, else the user's home folder.
std::string ChooserStartFolder(const std::string& startFolder);
