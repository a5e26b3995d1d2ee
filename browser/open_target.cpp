/*
 * Works out which folder, and perhaps which mail, to show, and describes folders that can't be
 * shown. ResolveOpenTarget checks the arguments step by step and returns at the first problem with
 * just the error text filled in, so look at error before the paths. CheckMailFolder tests a folder
 * by listing it and returns a FolderProblem, which ShowFolderProblem puts in a box. Paths stay in
 * the system's encoding; they become Shift_JIS where they enter a message.
 */
#include "open_target.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "ascii_case.h"
#include "errors.h"
#include "message_box.h"
#include "messages.h"
#include "system_text.h"
#include "text_file.h"

namespace {

// Really opens the folder instead of judging its permission bits, so whatever would stop a listing
// from starting shows here.
bool CanListFolder(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return false;
    ::closedir(dir);
    return true;
}

bool CanReadFile(const std::string& path) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    return file != nullptr;
}

// The text ends by saying that the program will end, so this suits startup problems; FolderProblem
// serves those after which it goes on.
OpenTarget Failure(std::string reason, const std::string& argument) {
    OpenTarget target;
    target.error = std::move(reason) + "\n\r" + toolkit::SjisFromPath(argument) + "\n\r" + messages::WillEndText();
    return target;
}

}  // namespace

OpenTarget ResolveOpenTarget(const std::string& programDir, const std::vector<std::string>& args) {
    if (args.empty()) return {toolkit::WithTrailingSeparator(programDir), {}, {}};
    if (args.size() > 1) return Failure(messages::TooManyArgumentsText(), args[1]);

    const std::string& argument = args[0];
    const bool namesMail = toolkit::EndsWithIgnoringAsciiCase(argument, ".qib");
    if (argument.empty()) return Failure(messages::NoSuchFolderText(), argument);
    std::error_code ec;
    const std::filesystem::path given = std::filesystem::absolute(argument, ec);
    struct stat st {};
    if (ec || ::stat(given.c_str(), &st) != 0) {
        // A folder on the way that may not be entered hides what is there.
        if (!ec && errno != ENOENT && errno != ENOTDIR) return Failure(messages::FolderUnreadableText(), argument);
        // The ending decides the wording: a missing "a.qib" is reported as a mail, a missing "a"
        // as a folder.
        return Failure(namesMail ? messages::NoSuchMailText() : messages::NoSuchFolderText(), argument);
    }

    // Tested before the ending, so a folder named "old.qib" opens as a folder.
    if (S_ISDIR(st.st_mode)) {
        const std::string folder = toolkit::WithTrailingSeparator(given.lexically_normal().string());
        if (!CanListFolder(folder)) return Failure(messages::FolderUnreadableText(), argument);
        return {folder, {}, {}};
    }
    if (!S_ISREG(st.st_mode) || !namesMail) return Failure(messages::NotMailFileText(), argument);
    const std::filesystem::path file = given.lexically_normal();
    const std::string folder = toolkit::WithTrailingSeparator(file.parent_path().string());
    if (!CanReadFile(file.string())) return Failure(messages::MailUnreadableText(), argument);
    if (!CanListFolder(folder)) return Failure(messages::FolderUnreadableText(), folder);
    // "/m/./a.qib" gives the folder "/m/" and the mail path "/m/a.qib", so the mail path begins
    // with exactly the folder's text.
    return {folder, folder + file.filename().string(), {}};
}

FolderProblem NoMailFolderProblem(const std::string& folder) {
    return {messages::NoMailCaption(), messages::NoMailHereText() + "\n\r" + toolkit::SjisFromPath(folder), false};
}

FolderProblem UnreadableFolderProblem(const std::string& folder) {
    return {messages::OpenFailedCaption(), messages::FolderUnreadableText() + "\n\r" + toolkit::SjisFromPath(folder),
            true};
}

void ShowFolderProblem(QWidget* parent, const FolderProblem& problem) {
    toolkit::ShowMessageBox(parent, problem.caption, problem.text,
                            problem.error ? toolkit::MessageKind::Error : toolkit::MessageKind::Information);
}

FolderProblem CheckMailFolder(const std::string& folder) {
    try {
        // An empty listing and a failed one are told apart: the first is a notice, the second,
        // which arrives as an exception, an error.
        if (toolkit::ListFolderPacked(toolkit::WithTrailingSeparator(folder), ".qib").entries.empty())
            return NoMailFolderProblem(folder);
    } catch (const toolkit::Error&) {
        return UnreadableFolderProblem(folder);
    }
    return {};
}
