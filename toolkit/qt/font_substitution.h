// The Japanese Windows font names of the design, mapped to fonts that exist here.
#pragma once

namespace toolkit {

// Maps ＭＳ ゴシック, ＭＳ Ｐゴシック, ＭＳ 明朝 and ＭＳ Ｐ明朝 (and their ASCII
// spellings) to the IPA fonts. Without it Qt silently picks a Latin font whose
// half-width metrics are wrong. Safe to call more than once; needs a
// QGuiApplication.
void InstallJapaneseFontSubstitutes();

}  // namespace toolkit
