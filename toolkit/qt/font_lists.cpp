#include "font_lists.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <algorithm>

#include "app_printer.h"
#include "qt_text.h"

namespace toolkit {
namespace {

std::function<std::vector<std::string>()>& Override() {
    static std::function<std::vector<std::string>()> fonts;
    return fonts;
}

// The installed families, and the design's Japanese font names that are
// mapped onto installed ones: a print set up with those names must find them
// offered. (Qt keeps substitution names in lower case, so they are named here.)
std::vector<std::string> InstalledFamilies() {
    QStringList names = QFontDatabase::families();
    for (const char* design : {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝"}) {
        const QString name = QString::fromUtf8(design);
        if (names.contains(name, Qt::CaseInsensitive)) continue;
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

std::vector<std::string> PrinterFontNames() {
    if (Override()) return Override()();
    // Qt draws with the same families on every device; what the printer adds
    // is the question whether there is one at all.
    (void)AppPrinter().DpiX();
    return InstalledFamilies();
}

std::vector<std::string> ScreenFontNames() { return InstalledFamilies(); }

ScopedPrinterFontsOverride::ScopedPrinterFontsOverride(std::function<std::vector<std::string>()> fonts)
    : previous_(std::move(Override())) {
    Override() = std::move(fonts);
}

ScopedPrinterFontsOverride::~ScopedPrinterFontsOverride() { Override() = std::move(previous_); }

}  // namespace toolkit
