// QIBV: the program entry. Takes no command line; shows the mails that lie
// beside the program itself.
#include <QApplication>

#include "application.h"
#include "messages.h"
#include "qibvp.h"
#include "qt_text.h"

int main(int argc, char** argv) {
    toolkit::Application app(argc, argv);
    const QString title = toolkit::SjisToQString(messages::AppTitle());
    QApplication::setApplicationName(title);
    QApplication::setApplicationDisplayName(title);
    // The executable's own folder, resolved from the running process.
    TForm1 form(toolkit::NativePath(QCoreApplication::applicationDirPath()));
    if (form.CloseOnShow) return 0;
    form.show();
    return QApplication::exec();
}
