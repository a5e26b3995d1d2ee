/*
 * Sets up fonts and the cursor at startup, then guards every event delivery against exceptions.
 */
#include "application.h"

#include <exception>

#include "cursors.h"
#include "errors.h"
#include "font_substitution.h"
#include "message_box.h"

namespace toolkit {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    InstallJapaneseFontSubstitutes();
    RegisterOpenHandCursor();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    // Abort is caught first and silently, so cancelling shows no box. After any exception the
    // event counts as unhandled.
    try {
        return QApplication::notify(receiver, event);
    } catch (const Abort&) {
    } catch (const std::exception& e) {
        ShowErrorBox(activeWindow(), e);
    } catch (...) {
        ShowErrorBox(activeWindow(), std::runtime_error("Unknown error"));
    }
    return false;
}

}  // namespace toolkit
