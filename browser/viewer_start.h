// The program's start: the window on what the command line names, or the
// reason it cannot be opened and the exit status.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qibvp.h"
#include "settings_location.h"

// Shows the window on programDir or on the folder or mail file of args.
// Returns the exit status when the program ends at once (after a message
// box): 1 for what cannot be opened or a named folder without mails, 0 for
// its own folder without mails.
std::optional<int> StartViewer(std::unique_ptr<TForm1>& form, const std::string& programDir,
                               const std::vector<std::string>& args, const AppFiles& files);
