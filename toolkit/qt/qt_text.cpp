#include "qt_text.h"

#include <QByteArray>

#include "sjis_unicode.h"

namespace toolkit {

QString SjisToQString(std::string_view sjis) {
    // Straight into the string's own buffer: a large text is held once.
    QString text(static_cast<qsizetype>(Utf16LengthOfSjis(sjis)), Qt::Uninitialized);
    SjisToUtf16Into(sjis, reinterpret_cast<char16_t*>(text.data()));
    return text;
}

std::string QStringToSjis(const QString& text) {
    return Utf16ToSjis(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                           static_cast<std::size_t>(text.size())));
}

QString QtFromPath(const std::filesystem::path& path) {
    // As Qt reads a file name: the system's UTF-8, a stray byte as U+FFFD.
    const std::u8string utf8 = path.u8string();
    return QString::fromUtf8(reinterpret_cast<const char*>(utf8.data()), static_cast<qsizetype>(utf8.size()));
}

std::filesystem::path PathFromQt(const QString& path) {
    const QByteArray utf8 = path.toUtf8();
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace toolkit
