#include "font_lists.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cstdint>

#include "qt_text.h"

namespace toolkit {
namespace {

// A family that several makers ship is listed by Qt once per maker, as
// "C059 [urw]"; the maker is no choice for the user.
QString WithoutFoundry(const QString& family) {
    if (!family.endsWith(u']')) return family;
    const qsizetype open = family.lastIndexOf(QStringLiteral(" ["));
    if (open <= 0) return family;
    const QString bare = family.left(open);
    return QFontDatabase::hasFamily(bare) ? bare : family;
}

// The family's Japanese name from the font's naming table (typographic family
// first, then family; Windows platform, language 0x0411); empty without one.
QString JapaneseFamilyName(const QString& family) {
    const QByteArray table = QRawFont::fromFont(QFont(family)).fontTable("name");
    const auto u16 = [&table](qsizetype at) {
        return at + 2 <= table.size() ? static_cast<uint16_t>(static_cast<uint8_t>(table[at]) << 8 |
                                                              static_cast<uint8_t>(table[at + 1]))
                                      : uint16_t{0};
    };
    if (table.size() < 6) return {};
    const int count = u16(2);
    const qsizetype strings = u16(4);
    QString found[2];  // typographic family, family
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 6 + qsizetype{12} * i;
        if (record + 12 > table.size()) break;
        const uint16_t platform = u16(record), encoding = u16(record + 2), language = u16(record + 4),
                       nameId = u16(record + 6), length = u16(record + 8), offset = u16(record + 10);
        if (platform != 3 || (encoding != 1 && encoding != 10) || language != 0x0411) continue;
        if (nameId != 16 && nameId != 1) continue;
        const qsizetype at = strings + offset;
        if (at + length > table.size()) continue;
        QString name;
        for (qsizetype k = at; k + 1 < at + length; k += 2) name.append(QChar(u16(k)));
        found[nameId == 16 ? 0 : 1] = name;
    }
    return found[0].isEmpty() ? found[1] : found[0];
}

// The installed families, each once, under its Japanese name where the font
// has one that Qt finds again and that Shift_JIS can hold; and the design's
// Japanese font names that are mapped onto installed ones: a print set up
// with those names must find them offered. (Qt keeps substitution names in
// lower case, so they are named here.)
std::vector<std::string> InstalledFamilies() {
    QStringList japanese;
    for (const QString& family : QFontDatabase::families(QFontDatabase::Japanese)) japanese << WithoutFoundry(family);
    QStringList names;
    QSet<QString> seen;  // case-folded
    for (const QString& family : QFontDatabase::families()) {
        QString name = WithoutFoundry(family);
        if (japanese.contains(name)) {
            const QString local = JapaneseFamilyName(name);
            if (!local.isEmpty() && local != name && QFontDatabase::hasFamily(local) &&
                SjisToQString(QStringToSjis(local)) == local &&
                QFontInfo(QFont(local)).family() == QFontInfo(QFont(name)).family())
                name = local;
        }
        if (!seen.contains(name.toCaseFolded())) {
            seen.insert(name.toCaseFolded());
            names.append(name);
        }
    }
    for (const char* design : {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝"}) {
        const QString name = QString::fromUtf8(design);
        if (seen.contains(name.toCaseFolded())) continue;
        const QStringList targets = QFont::substitutes(name);
        if (std::any_of(targets.begin(), targets.end(), [](const QString& t) { return QFontDatabase::hasFamily(t); }))
            names.append(name);
    }
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    std::vector<std::string> result;
    result.reserve(static_cast<size_t>(names.size()));
    for (const QString& name : names) result.push_back(QStringToSjis(name));
    return result;
}

}  // namespace

std::vector<std::string> ScreenFontNames() { return InstalledFamilies(); }

}  // namespace toolkit
