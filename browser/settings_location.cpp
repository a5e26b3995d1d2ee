#include "settings_location.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QStandardPaths>
#include <filesystem>

#include "ini_file.h"
#include "qt_text.h"
#include "text_file.h"

bool IsFolderWritable(const std::string& folder) { return ::access(folder.c_str(), W_OK | X_OK) == 0; }

AppFiles PortableAppFiles(const std::string& programDir) {
    const std::string dir = toolkit::WithTrailingSeparator(programDir);
    return {dir + "print.ini", dir + "qibv.txt", dir + "print.ini"};
}

AppFiles LocateAppFiles(const std::string& programDir, const std::string& configDir,
                        const std::string& installedDocDir, const FolderWritable& writable) {
    AppFiles files = PortableAppFiles(programDir);
    // The one place that tells an installed program from a portable one.
    if (!toolkit::FileExists(files.readmePath) && !installedDocDir.empty()) {
        const std::string installedReadme = toolkit::WithTrailingSeparator(installedDocDir) + "qibv.txt";
        files.installed = toolkit::FileExists(installedReadme);
        if (files.installed) files.readmePath = installedReadme;
    }
    // An installed program's folder belongs to the package, even when root may write there.
    if (!configDir.empty() && (files.installed || !writable(toolkit::WithTrailingSeparator(programDir)))) {
        files.iniPath = toolkit::WithTrailingSeparator(configDir) + "print.ini";
        // A portable folder the user may read but not write still holds the settings it came with.
        if (files.installed || toolkit::FileExists(files.iniPath)) files.iniReadPath = files.iniPath;
    }
    return files;
}

AppFiles LocateRunningAppFiles(const std::string& docDirFromBin) {
    const std::string programDir = toolkit::PathFromQt(QCoreApplication::applicationDirPath()).string();
    const std::string configDir =
        toolkit::PathFromQt(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).string();
    std::string docDir;
    if (!docDirFromBin.empty())
        docDir = (std::filesystem::path(programDir) / docDirFromBin).lexically_normal().string();
    return LocateAppFiles(programDir, configDir, docDir);
}

void CopySettingsBeforeSave(const std::string& readPath, const std::string& savePath) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (readPath == savePath || fs::exists(savePath, ec) || !fs::is_regular_file(readPath, ec)) return;
    // A file too large to be read stays where it is; the user's copy then starts empty.
    if (fs::file_size(readPath, ec) > toolkit::IniFile::kMostBytes || ec) return;
    const fs::path folder = fs::path(savePath).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (!fs::copy_file(readPath, savePath, ec)) return;
    // The copy is the user's to change, whatever the mode of the one beside the program.
    fs::permissions(savePath, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
}
