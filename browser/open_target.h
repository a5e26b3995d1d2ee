// What the viewer opens: its own folder, or the folder or mail file given on
// its command line.
#pragma once

#include <string>
#include <vector>

struct OpenTarget {
    std::string folder;    // the system's path, with a trailing separator
    std::string mailPath;  // folder + the mail file's name; empty: no mail to make current
    std::string error;     // Shift_JIS text for the message box; empty: it can be opened
};

// No argument: programDir. One argument: that folder, or the folder of that
// mail file (*.qib). The folder must be listable and the mail file readable.
OpenTarget ResolveOpenTarget(const std::string& programDir, const std::vector<std::string>& args);

// A folder the window cannot show, for a box that names it; the program goes
// on. Shift_JIS texts; an empty caption: no problem.
class QWidget;

struct FolderProblem {
    std::string caption;
    std::string text;
    bool error = false;  // shown as an error rather than a notice
};
FolderProblem NoMailFolderProblem(const std::string& folder);
FolderProblem UnreadableFolderProblem(const std::string& folder);
// The problem's message box.
void ShowFolderProblem(QWidget* parent, const FolderProblem& problem);
// Whether folder can be listed and holds a *.qib entry (read or not).
FolderProblem CheckMailFolder(const std::string& folder);
