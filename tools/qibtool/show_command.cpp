// qibtool show FILE [--sjis]: the body as the viewer shows it.
#include <new>
#include <ostream>

#include "command.h"
#include "errors.h"
#include "mail_body.h"
#include "text_writer.h"

namespace qibtool {
namespace {

int RunShow(const std::vector<std::string>& args, Streams& io) {
    const std::string* file = nullptr;
    bool sjis = false;
    if (!ParseFileAndSjis(args, file, sjis)) return UsageError(ShowCommand(), io.err);
    try {
        // Declared inside the try block so that its destructor flushes before a handler runs:
        // lines buffered ahead of an error still go to io.out, and the message follows them.
        TextWriter writer(io.out, sjis, io.outIsTerminal);
        ForEachMailBodyLine(*file, [&writer](std::string_view line) { writer.WriteLine(line); });
    } catch (const toolkit::Error& e) {
        io.err << "qibtool: " << e.what() << '\n';
        return kExitFailure;
    } catch (const std::bad_alloc&) {
        // file points into args, so the name is still valid here; the handler in Run has no file
        // name to give.
        io.err << "qibtool: cannot show " << *file << ": out of memory\n";
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace

const Command& ShowCommand() {
    static const Command command{"show", "FILE [--sjis]", "print a mail's body as the viewer shows it", RunShow};
    return command;
}

}  // namespace qibtool
