// QIBV: the program entry. Without an argument it shows the mails that lie
// beside the program itself, or for an installed program those of a folder
// the user chooses; with one, that folder's or that mail's.
#include <QApplication>
#include <clocale>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "application.h"
#include "desktop_identity.h"
#include "font_config_warm_up.h"
#include "messages.h"
#include "main_window.h"
#include "qt_text.h"
#include "settings_location.h"
#include "translations.h"
#include "viewer_start.h"

int main(int argc, char** argv) {
    // Reasons of system errors (strerror) in the user's language.
    std::setlocale(LC_ALL, "");
    // Answered before the window system is needed.
    if (const auto status = RunInformationOption({argv + 1, argv + argc}, QIB_VERSION, std::cout, std::cerr))
        return *status;

    // The fonts' configuration and the folder named on the command line are read while Qt starts.
    toolkit::FontConfigWarmUp fontConfig;
    const std::unique_ptr<BackgroundScan> earlyScan = StartEarlyScan({argv + 1, argv + argc});
    toolkit::Application app(argc, argv);
    toolkit::InstallJapaneseTranslations(app);
    // Before the application's name is set: the user's settings folder is named after the program file.
    const AppFiles files = LocateRunningAppFiles(QIB_DOCDIR_FROM_BIN);
    // Only the name: a display name would be appended to every window caption.
    QApplication::setApplicationName(toolkit::SjisToQString(messages::AppTitle()));
    SetDesktopIdentity();

    // Qt has taken its own options out of argv; the rest are the system's paths.
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::unique_ptr<MainWindow> form;
    fontConfig.Wait();
    // The executable's own folder, resolved from the running process.
    if (const auto status = StartViewer(form, toolkit::PathFromQt(QCoreApplication::applicationDirPath()).string(), args, files,
                                        ChooseMailFolder, earlyScan.get()))
        return *status;
    const int exitStatus = QApplication::exec();
    // A folder named on the command line that, read while the window showed, held no mail.
    return form->ClosesOnShow() && !args.empty() ? 1 : exitStatus;
}
