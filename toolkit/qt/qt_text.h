// Where the program's Shift_JIS texts and the system's paths meet Qt's Unicode strings.
#pragma once

#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

namespace toolkit {

QString SjisToQString(std::string_view sjis);
std::string QStringToSjis(const QString& text);

// Paths cross into Qt and back in the system's own encoding, never as Shift_JIS.
QString QtFromPath(const std::filesystem::path& path);
std::filesystem::path PathFromQt(const QString& path);

}  // namespace toolkit
