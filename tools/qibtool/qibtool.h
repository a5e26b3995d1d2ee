// The qibtool command line, callable in-process so tests can drive it.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace qibtool {

struct Command;

// Adds a command beyond the built-in ones (those that need more than the core
// libraries, registered by the program that links them).
void RegisterCommand(const Command& (*getter)());

// Finding mails in a folder and writing a folder's mails as mbox or .eml files.
const Command& FindCommand();
const Command& ExportCommand();
// The files a mail carries.
const Command& AttachmentsCommand();

// args excludes the program name. Returns the process exit code:
// 0 success, 1 failure (a failed write to out among them), 2 usage error.
// outIsTerminal: out goes to a terminal, so control characters from mails and
// file names are written as visible escapes (^[ for ESC, ^? for DEL);
// errIsTerminal does the same for file names in messages on err.
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
        bool outIsTerminal = false, bool errIsTerminal = false);

}  // namespace qibtool
