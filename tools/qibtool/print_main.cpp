// qibtool-print: the print command of qibtool, with the Qt application it needs.
// usage: qibtool-print print|settings|attachments ... (as qibtool print, settings and attachments)
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <iostream>
#include <optional>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "command.h"
#include "fd_output.h"
#include "font_substitution.h"
#include "qibtool.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    qibtool::GuardStandardDescriptors();
#ifdef __GLIBC__
    // The PDF writer grows its buffers in many small steps; a larger heap
    // pad saves a page-fault storm on long jobs (about a third of the time).
    mallopt(M_TOP_PAD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Attachments need no window system: Qt is not started for them.
    std::optional<QApplication> app;
    if (args.empty() || args[0] != "attachments") {
        if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        app.emplace(argc, argv);
        toolkit::InstallJapaneseFontSubstitutes();
    }
    qibtool::RegisterCommand(qibtool::PrintCommand);
    qibtool::RegisterCommand(qibtool::SettingsCommand);
    qibtool::RegisterCommand(qibtool::AttachmentsCommand);
    qibtool::FdOutputBuffer outBuffer(STDOUT_FILENO);
    std::ostream out(&outBuffer);
    return qibtool::Run(args, std::cin, out, std::cerr, ::isatty(STDOUT_FILENO) == 1,
                        ::isatty(STDERR_FILENO) == 1);
}
