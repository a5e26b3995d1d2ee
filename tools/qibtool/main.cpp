#include <cstdlib>
#include <iostream>

#include "qibtool.h"

#ifdef QIBTOOL_WITH_PRINT
#include <QApplication>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "command.h"
#include "font_substitution.h"
#endif

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
#ifdef QIBTOOL_WITH_PRINT
    qibtool::RegisterCommand(qibtool::PrintCommand);
    // Only printing needs Qt; the other commands stay free of it.
    if (!args.empty() && args[0] == "print") {
#ifdef __GLIBC__
        // The PDF writer grows its buffers in many small steps; a larger heap
        // pad saves a page-fault storm on long jobs (about a third of the time).
        mallopt(M_TOP_PAD, 64 << 20);
        mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
        if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        QApplication app(argc, argv);
        toolkit::InstallJapaneseFontSubstitutes();
        return qibtool::Run(args, std::cin, std::cout, std::cerr);
    }
#endif
    return qibtool::Run(args, std::cin, std::cout, std::cerr);
}
