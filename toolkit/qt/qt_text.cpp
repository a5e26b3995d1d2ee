#include "qt_text.h"

#include <QFile>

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

std::string SjisFromSystemText(const std::string& text) { return QStringToSjis(QString::fromLocal8Bit(text)); }

std::string NativePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace toolkit
