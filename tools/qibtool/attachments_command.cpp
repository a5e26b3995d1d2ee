// qibtool attachments FILE [--sjis] | FILE --save DIR [INDEX...]: the files a
// mail carries, listed or saved.
#include <charconv>
#include <filesystem>
#include <new>
#include <ostream>

#include "attachment_folder.h"
#include "command.h"
#include "errors.h"
#include "mail_parts.h"
#include "qibtool.h"
#include "text_writer.h"

namespace qibtool {
namespace {

// The pointers refer to elements of the argument vector given to Parse, which must outlive this
// struct. Null means the argument was not given.
struct Arguments {
    const std::string* file = nullptr;
    const std::string* saveDir = nullptr;
    std::vector<std::size_t> indexes;
    bool sjis = false;
};

// The whole argument has to be digits: "2x", "+2" and an empty string fail, as does a number too
// large for size_t. Zero fails because the indexes on the command line start at 1.
bool ParseIndex(const std::string& arg, std::size_t& index) {
    const char* end = arg.data() + arg.size();
    const auto [at, error] = std::from_chars(arg.data(), end, index);
    return error == std::errc() && at == end && index > 0;
}

// The order of the branches settles what a bare number means: it is an index only once both the
// file and the folder are known. In "2 --save out 3" the file is "2" and the index 3. A repeated
// option matches no branch and fails.
bool Parse(const std::vector<std::string>& args, Arguments& parsed) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::size_t index = 0;
        if (arg == "--sjis" && !parsed.sjis) {
            parsed.sjis = true;
        } else if (arg == "--save" && i + 1 < args.size() && parsed.saveDir == nullptr && !args[i + 1].empty()) {
            parsed.saveDir = &args[++i];
        } else if (parsed.file != nullptr && parsed.saveDir != nullptr && ParseIndex(arg, index)) {
            parsed.indexes.push_back(index);
        } else if (!arg.empty() && arg[0] != '-' && parsed.file == nullptr) {
            parsed.file = &arg;
        } else {
            return false;
        }
    }
    return parsed.file != nullptr && (parsed.indexes.empty() || parsed.saveDir != nullptr);
}

// Escapes are for terminals only; redirected output gets the text unchanged, so a script can use
// the printed paths.
std::string Shown(const std::string& text, bool terminal) {
    if (!terminal) return text;
    std::string shown;
    AppendVisible(text, shown);
    return shown;
}

// Writes one line per attachment with tab-separated columns. The sizes come from the Decoded mode
// that RunAttachments picks when no folder is given.
void List(const mailparts::MailAttachments& mail, bool sjis, Streams& io) {
    TextWriter writer(io.out, sjis, io.outIsTerminal);
    for (const mailparts::Attachment& a : mail.List()) {
        writer.WriteRaw(std::to_string(a.index) + '\t' + std::to_string(a.size) + '\t' + a.type + '\t');
        writer.WriteLine(a.name);
    }
}

int Save(const mailparts::MailAttachments& mail, const Arguments& args, Streams& io) {
    const std::size_t count = mail.List().size();
    // Every index is checked before the folder is created or a file written: with 3 attachments,
    // "1 4" fails without saving the first.
    for (const std::size_t index : args.indexes) {
        if (index > count) {
            io.err << "qibtool: " << Shown(*args.file, io.errIsTerminal) << " has no attachment " << index << " (it has "
                   << count << ")\n";
            return kExitFailure;
        }
    }
    std::vector<std::size_t> chosen = args.indexes;
    if (chosen.empty())
        for (std::size_t i = 1; i <= count; ++i) chosen.push_back(i);

    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone counts as present and
    // no folder is created for it.
    if (std::filesystem::symlink_status(*args.saveDir, ec).type() == std::filesystem::file_type::not_found)
        std::filesystem::create_directories(*args.saveDir, ec);
    mailparts::AttachmentFolder folder(*args.saveDir);
    for (const std::size_t index : chosen) {
        // Save takes indexes from 0, the command line from 1. Each path is printed right after its
        // file is written, so a later failure leaves the earlier paths reported.
        const std::string written = folder.Save(mail, index - 1);
        io.out << Shown(written, io.outIsTerminal) << '\n';
    }
    return kExitOk;
}

int RunAttachments(const std::vector<std::string>& cmdArgs, Streams& io) {
    Arguments args;
    if (!Parse(cmdArgs, args)) return UsageError(AttachmentsCommand(), io.err);
    try {
        // Saving needs no sizes: each attachment is then decoded once, as it is written.
        const mailparts::MailAttachments mail = mailparts::MailAttachments::FromFile(
            *args.file, args.saveDir != nullptr ? mailparts::MailAttachments::Sizes::Skipped
                                                : mailparts::MailAttachments::Sizes::Decoded);
        if (args.saveDir != nullptr) return Save(mail, args, io);
        if (mail.List().empty()) {
            io.err << "qibtool: " << Shown(*args.file, io.errIsTerminal) << " has no attachments\n";
            return kExitFailure;
        }
        List(mail, args.sjis, io);
        return kExitOk;
    } catch (const toolkit::Error& e) {
        // Both handlers fall through to the kExitFailure below; exceptions of other types pass on
        // to the caller.
        io.err << "qibtool: " << Shown(e.what(), io.errIsTerminal) << '\n';
    } catch (const std::bad_alloc&) {
        io.err << "qibtool: " << Shown(*args.file, io.errIsTerminal) << ": out of memory\n";
    }
    return kExitFailure;
}

}  // namespace

const Command& AttachmentsCommand() {
    static const Command command{"attachments", kAttachmentsUsage, kAttachmentsSummary, RunAttachments};
    return command;
}

}  // namespace qibtool
