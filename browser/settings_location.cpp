#include "settings_location.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QStandardPaths>
#include <filesystem>

#include "qt_text.h"
#include "text_file.h"

bool IsFolderWritable(const std::string& folder) { return ::access(folder.c_str(), W_OK | X_OK) == 0; }

AppFiles PortableAppFiles(const std::string& programDir) {
    const std::string dir = toolkit::WithTrailingSeparator(programDir);
    return {dir + "print.ini", dir + "qibv.txt"};
}

AppFiles LocateAppFiles(const std::string& programDir, const std::string& configDir,
                        const std::string& installedDocDir, const FolderWritable& writable) {
    AppFiles files = PortableAppFiles(programDir);
    if (!configDir.empty() && !writable(toolkit::WithTrailingSeparator(programDir)))
        files.iniPath = toolkit::WithTrailingSeparator(configDir) + "print.ini";
    if (!toolkit::FileExists(files.readmePath) && !installedDocDir.empty()) {
        const std::string installed = toolkit::WithTrailingSeparator(installedDocDir) + "qibv.txt";
        if (toolkit::FileExists(installed)) files.readmePath = installed;
    }
    return files;
}

AppFiles LocateRunningAppFiles(const std::string& docDirFromBin) {
    const std::string programDir = toolkit::NativePath(QCoreApplication::applicationDirPath());
    const std::string configDir =
        toolkit::NativePath(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    std::string docDir;
    if (!docDirFromBin.empty())
        docDir = (std::filesystem::path(programDir) / docDirFromBin).lexically_normal().string();
    return LocateAppFiles(programDir, configDir, docDir);
}
