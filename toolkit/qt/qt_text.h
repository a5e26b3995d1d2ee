// The one place where Shift_JIS text meets Qt's Unicode strings.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace toolkit {

QString SjisToQString(std::string_view sjis);
std::string QStringToSjis(const QString& text);

// File paths stay in the system's own encoding, not Shift_JIS.
std::string NativePath(const QString& path);
// Text in the system's own encoding (a path, a reason from the system) as Shift_JIS.
std::string SjisFromSystemText(const std::string& text);

}  // namespace toolkit
