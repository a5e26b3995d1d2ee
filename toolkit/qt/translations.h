// Qt's own texts (standard buttons, context menus, the printer setup dialog)
// in Japanese, like the rest of the program.
#pragma once

class QCoreApplication;

namespace toolkit {

// Loads Qt's Japanese catalogue into app; false when it is not installed.
bool InstallJapaneseTranslations(QCoreApplication& app);

}  // namespace toolkit
