// Saves two screenshots of docs/: the window worked by keyboard (focus on the
// list, a row made current by keys) and the print settings dialog.
//   bash scripts/with-cups.sh xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bin/docs_shots samples docs
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QTableView>
#include <cstdio>
#include <string>

#include "app_printer.h"
#include "application.h"
#include "header_list_box.h"
#include "main_print_job.h"
#include "messages.h"
#include "print_settings_dialog.h"
#include "main_window.h"
#include "main_window_probe.h"
#include "qt_text.h"
#include "sjis_unicode.h"
#include "strings_printer.h"

namespace {

void Key(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool Save(QWidget& widget, const std::string& path) {
    const bool ok = widget.grab().save(QString::fromStdString(path));
    std::printf("%s %s (%d x %d)\n", ok ? "wrote" : "cannot write", path.c_str(), widget.width(), widget.height());
    return ok;
}

// The window on the mails, the list reached by Tab and two rows down by keys.
bool KeyboardShot(const std::string& mails, const std::string& dir) {
    MainWindow form(mails);
    form.show();
    form.activateWindow();
    Wait(300);
    MainWindowProbe::CloseButton(form)->setFocus(Qt::OtherFocusReason);
    Key(MainWindowProbe::CloseButton(form), Qt::Key_Tab);
    QWidget* list = MainWindowProbe::MailList(form)->view();
    Key(list, Qt::Key_Down);
    Key(list, Qt::Key_Down);
    Wait(300);
    return Save(form, dir + "/keyboard_focus.png");
}

// The dialog on the default queue with the window's settings after a first
// print, a limited line range, line numbers and a centred footer.
bool SettingsShot(const std::string& dir) {
    TStringsPrinter printer("StringsPrinter1");
    ApplyMainPrinterDesign(printer);
    ApplyDefaultPageSettings(printer);
    printer.SetLineRangeOption(roLimited);
    printer.SetStartLine(3);
    printer.SetLastLine(120);
    printer.SetLineNumber(true);
    printer.SetFooterAlign(haCenter);
    printer.SetFooter("- %p -");
    toolkit::StringList lines;
    lines.Add("one");
    bool ok = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<PrintSettingsDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        Wait(300);
        ok = Save(*dialog, dir + "/print_settings_dialog.png");
        dialog->reject();
    });
    PrintSettingsDialog::ExecuteStringsPrint(&printer, &lines, toolkit::AppPrinter());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: docs_shots MAIL_FOLDER DOCS_DIR\n");
        return 2;
    }
    toolkit::Application app(argc, argv);
    QApplication::setApplicationName(toolkit::SjisToQString(messages::AppTitle()));
    const bool keyboard = KeyboardShot(argv[1], argv[2]);
    const bool settings = SettingsShot(argv[2]);
    return keyboard && settings ? 0 : 1;
}
