/*
 * Fills Qt's process-wide substitution table, once, from a fixed list of name pairs.
 */
#include "font_substitution.h"

#include <QFont>
#include <QString>

namespace toolkit {

void InstallJapaneseFontSubstitutes() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    struct Pair {
        const char* designName;
        const char* installed;
    };
    static const Pair kPairs[] = {
        {"ＭＳ ゴシック", "IPAGothic"},   {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"ＭＳ 明朝", "IPAMincho"},       {"ＭＳ Ｐ明朝", "IPAPMincho"},
        {"MS Gothic", "IPAGothic"},       {"MS PGothic", "IPAPGothic"},
        {"MS Mincho", "IPAMincho"},       {"MS PMincho", "IPAPMincho"},
    };
    // insertSubstitution appends to the name's list, so substitutes registered earlier for the
    // same name keep their precedence over these.
    for (const Pair& p : kPairs) QFont::insertSubstitution(QString::fromUtf8(p.designName), QString::fromUtf8(p.installed));
}

}  // namespace toolkit
