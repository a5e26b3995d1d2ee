// Where the viewer keeps its print settings and finds its read-me: beside the
// program for the portable use, the user's and the installed folders for an
// installed program.
#pragma once

#include <functional>
#include <string>

struct AppFiles {
    std::string iniPath;     // print.ini, where the settings are saved
    std::string readmePath;  // qibv.txt
    // Where the settings are read until the first save: the copy beside a
    // portable program that may not write its folder, until the user has one.
    std::string iniReadPath{};  // empty: iniPath
    // Installed (no read-me beside the program, the installed one there):
    // without an argument the user chooses the folder.
    bool installed = false;

    const std::string& SettingsReadPath() const { return iniReadPath.empty() ? iniPath : iniReadPath; }
};

// Whether files can be created in the folder.
using FolderWritable = std::function<bool(const std::string& folder)>;
bool IsFolderWritable(const std::string& folder);

// Installed: print.ini in configDir (whatever the program's folder allows),
// qibv.txt in installedDocDir. Portable: print.ini beside the program when its
// folder is writable, else in configDir, read from beside the program while
// configDir holds none; qibv.txt beside the program. Without a configDir
// print.ini stays beside the program. Folders with or without a trailing
// separator.
AppFiles LocateAppFiles(const std::string& programDir, const std::string& configDir,
                        const std::string& installedDocDir, const FolderWritable& writable = IsFolderWritable);

// Both files beside the program, whatever the folder allows.
AppFiles PortableAppFiles(const std::string& programDir);

// The running program's files: docDirFromBin is the installed documentation
// folder relative to the program's own. Call it before the application's
// name is set: the user's folder is named after the program file.
AppFiles LocateRunningAppFiles(const std::string& docDirFromBin);

// Before the first save to savePath, the settings read from readPath are copied
// there, so that every section of that file lives on in the user's copy.
void CopySettingsBeforeSave(const std::string& readPath, const std::string& savePath);
