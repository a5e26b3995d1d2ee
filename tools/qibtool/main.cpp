/*
 * Starts the tool: fills closed standard descriptors before anything else is opened, registers
 * three commands, and hands Run the arguments, the streams and whether each output is a terminal.
 * The result of Run is the exit status.
 */
#include <unistd.h>

#include <iostream>

#include "command.h"
#include "fd_output.h"
#include "qibtool.h"

namespace {
// Set before the registrations, since the registered functions take no arguments.
const char* gArgv0 = nullptr;
const qibtool::Command& PrintViaHelper() { return qibtool::PrintDelegateCommand(gArgv0); }
const qibtool::Command& SettingsViaHelper() { return qibtool::SettingsDelegateCommand(gArgv0); }
const qibtool::Command& AttachmentsViaHelper() { return qibtool::AttachmentsDelegateCommand(gArgv0); }
}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    qibtool::GuardStandardDescriptors();
    gArgv0 = argv[0];
    qibtool::RegisterCommand(PrintViaHelper);
    qibtool::RegisterCommand(SettingsViaHelper);
    qibtool::RegisterCommand(AttachmentsViaHelper);
    const std::vector<std::string> args(argv + 1, argv + argc);
    qibtool::FdOutputBuffer outBuffer(STDOUT_FILENO);
    std::ostream out(&outBuffer);
    return qibtool::Run(args, std::cin, out, std::cerr, ::isatty(STDOUT_FILENO) == 1,
                        ::isatty(STDERR_FILENO) == 1);
}
