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
    // The one place that tells an installed program from a portable one.
    if (!toolkit::FileExists(files.readmePath) && !installedDocDir.empty()) {
        const std::string installedReadme = toolkit::WithTrailingSeparator(installedDocDir) + "qibv.txt";
        files.installed = toolkit::FileExists(installedReadme);
        if (files.installed) files.readmePath = installedReadme;
    }
    // An installed program's folder belongs to the package, even when root may write there.
    if (!configDir.empty() && (files.installed || !writable(toolkit::WithTrailingSeparator(programDir))))
        files.iniPath = toolkit::WithTrailingSeparator(configDir) + "print.ini";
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
