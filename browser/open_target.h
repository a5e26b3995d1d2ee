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
