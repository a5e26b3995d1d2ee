// What every qibtool subcommand provides.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace qibtool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

struct Streams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    // Standard output is a terminal: control characters are shown as escapes.
    bool outIsTerminal = false;
    // Standard error is a terminal: names read from a folder are escaped alike.
    bool errIsTerminal = false;
};

struct Command {
    const char* name;
    const char* usage;    // arguments after the command name
    const char* summary;  // one line for --help
    int (*run)(const std::vector<std::string>& args, Streams& io);
};

// Prints "usage: qibtool NAME USAGE" on stderr and returns kExitUsage.
int UsageError(const Command& command, std::ostream& err);

// Reads the arguments "FILE [--sjis]" in any order; false when they are not that.
bool ParseFileAndSjis(const std::vector<std::string>& args, const std::string*& file, bool& sjis);

const Command& DecodeCommand();
const Command& ShowCommand();
const Command& ListCommand();
// Built only with Qt (qibtool_print); main() registers it.
// Printing needs Qt, so it runs in a program of its own, qibtool-print, which
// qibtool starts for the print command.
inline constexpr const char* kPrintUsage =
    "FILE... (--pdf OUT | --printer NAME) [--settings INI] [--columns N] [--line-numbers] [--font NAME] [--size PT]";
inline constexpr const char* kPrintSummary =
    "print mails (.qib) and text files as the viewer prints them, to a PDF file or a printer queue";
const Command& PrintCommand();
// Hands the print command to qibtool-print beside this program.
const Command& PrintDelegateCommand(const char* argv0);

// The print settings stored in an INI file as the viewer stores them.
inline constexpr const char* kSettingsUsage = "FILE.ini [--sjis]";
inline constexpr const char* kAttachmentsUsage = "FILE [--sjis] | FILE --save DIR [INDEX...]";
inline constexpr const char* kAttachmentsSummary =
    "list the files a mail carries (index, size in bytes, type, name; exit 1 when it has none), or save all or "
    "the given ones into DIR, never replacing a file, and print each path written";
inline constexpr const char* kSettingsSummary =
    "show the print settings the viewer would use with an INI file (section StringsPrinter1, key Property, applied "
    "over the window's design settings), as Name = value lines";
const Command& SettingsCommand();
const Command& SettingsDelegateCommand(const char* argv0);
// attachments, run by qibtool-print, where GMime is loaded.
const Command& AttachmentsDelegateCommand(const char* argv0);

}  // namespace qibtool
