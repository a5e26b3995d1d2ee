// The program's start: the window on what the command line names, or the
// reason it cannot be opened and the exit status.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "folder_chooser.h"
#include "main_window.h"
#include "settings_location.h"

// Shows the window on the folder or mail file of args; without one, on
// programDir, or for an installed program on the folder the user chooses
// (again after a folder without mails). Returns the exit status when the
// program ends at once: 1 for what cannot be opened or a named folder without
// mails (after a message box), 0 for its own folder without mails and for a
// cancelled chooser.
// A scan started early of the folder it opens is taken instead of a new one.
std::optional<int> StartViewer(std::unique_ptr<MainWindow>& form, const std::string& programDir,
                               const std::vector<std::string>& args, const AppFiles& files,
                               const FolderChooser& chooseFolder = ChooseMailFolder,
                               BackgroundScan* startedScan = nullptr);

// The scan of the folder that args name, started before Qt is: it reads while
// the application and the window are built. None when args name no folder
// that can be opened (the start reports that itself).
std::unique_ptr<BackgroundScan> StartEarlyScan(const std::vector<std::string>& args);

// --help and --version, written to out before anything else starts, and an
// option neither the program nor Qt knows, told on err with the usage: the
// exit status when one of them is among args.
std::optional<int> RunInformationOption(const std::vector<std::string>& args, const std::string& version,
                                        std::ostream& out, std::ostream& err);
