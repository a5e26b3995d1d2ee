// QIBV: the program entry. Takes no command line; shows the mails that lie
// beside the program itself.
#include <QApplication>

#include "application.h"
#include "messages.h"
#include "qibvp.h"
#include "qt_text.h"
#include "translations.h"

int main(int argc, char** argv) {
    toolkit::Application app(argc, argv);
    toolkit::InstallJapaneseTranslations(app);
    // Only the name: a display name would be appended to every window caption.
    QApplication::setApplicationName(toolkit::SjisToQString(messages::AppTitle()));
    // The executable's own folder, resolved from the running process.
    TForm1 form(toolkit::NativePath(QCoreApplication::applicationDirPath()));
    if (form.CloseOnShow) return 0;
    form.show();
    return QApplication::exec();
}
