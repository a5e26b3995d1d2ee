#include "viewer_start.h"

#include <algorithm>
#include <exception>
#include <ostream>
#include <string_view>
#include <system_error>

#include "message_box.h"
#include "messages.h"
#include "open_target.h"
#include "text_file.h"
#include "viewer_settings.h"

namespace {

std::string LastFolder(const std::string& iniPath) {
    try {
        return ReadLastFolder(iniPath);
    } catch (const std::exception&) {
        return {};  // an unreadable settings file only loses the starting place
    }
}

// Until the user picks a folder with mails, starting at start; empty when the user cancels.
std::string ChooseUntilMails(std::string start, const FolderChooser& chooseFolder) {
    for (;;) {
        const std::string chosen = chooseFolder(nullptr, start);
        if (chosen.empty()) return {};
        const FolderProblem problem = CheckMailFolder(chosen);
        if (problem.caption.empty()) return chosen;
        ShowFolderProblem(nullptr, problem);
        start = chosen;
    }
}

}  // namespace

std::unique_ptr<BackgroundScan> StartEarlyScan(const std::vector<std::string>& args) {
    if (args.size() != 1) return nullptr;
    const OpenTarget target = ResolveOpenTarget({}, args);
    if (!target.error.empty()) return nullptr;
    try {
        return std::make_unique<BackgroundScan>(target.folder);
    } catch (const std::system_error&) {
        return nullptr;  // no thread to spare: the window scans itself
    }
}

std::optional<int> StartViewer(std::unique_ptr<MainWindow>& form, const std::string& programDir,
                               const std::vector<std::string>& args, const AppFiles& files,
                               const FolderChooser& chooseFolder, BackgroundScan* startedScan) {
    OpenTarget target;
    const bool chooses = args.empty() && files.installed;
    if (chooses) {
        // The folder shown last, while it still holds mails; else the user chooses.
        std::string folder = LastFolder(files.SettingsReadPath());
        if (folder.empty() || !CheckMailFolder(folder).caption.empty()) folder = ChooseUntilMails(folder, chooseFolder);
        if (folder.empty()) return 0;
        target.folder = toolkit::WithTrailingSeparator(folder);
    } else {
        target = ResolveOpenTarget(programDir, args);
    }
    if (!target.error.empty()) {
        toolkit::ShowMessageBox(nullptr, messages::OpenFailedCaption(), target.error, toolkit::MessageKind::Error);
        return 1;
    }
    form = std::make_unique<MainWindow>(target.folder, files, nullptr, startedScan);
    // A folder asked for by name that holds no mail is a failure to open it.
    if (form->ClosesOnShow()) return args.empty() ? 0 : 1;
    if (chooses || !args.empty()) form->RememberFolder();
    form->show();
    // Shown first, so the list knows its height when it scrolls to the mail.
    if (!target.mailPath.empty()) form->SelectMailFile(target.mailPath);
    return std::nullopt;
}

namespace {

constexpr const char* kUsage =
    "usage: qibv [FOLDER | FILE.qib]\n\n"
    "Shows the saved mails (*.qib) of FOLDER, or of the folder of FILE.qib with that\n"
    "mail current. Without an argument: the mails beside the program (the portable\n"
    "use), or for an installed program a folder chooser.\n\n"
    "options:\n"
    "  -h, --help     show this help and exit\n"
    "  --version      show the version and exit\n";

// The options Qt takes for itself (with one dash or two); those of the first
// list take the next argument as their value.
bool IsQtOption(std::string_view arg, bool& takesValue) {
    static constexpr std::string_view kWithValue[] = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                                      "qwindowgeometry", "qwindowicon", "qwindowtitle", "session",
                                                      "display", "geometry", "style", "stylesheet", "qmljsdebugger"};
    static constexpr std::string_view kFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
    arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
    const std::size_t eq = arg.find('=');
    const std::string_view name = arg.substr(0, eq);
    for (const std::string_view o : kWithValue)
        if (name == o) {
            takesValue = eq == std::string_view::npos;
            return true;
        }
    takesValue = false;
    return eq == std::string_view::npos && std::find(std::begin(kFlags), std::end(kFlags), name) != std::end(kFlags);
}

}  // namespace

std::optional<int> RunInformationOption(const std::vector<std::string>& args, const std::string& version,
                                        std::ostream& out, std::ostream& err) {
    const auto given = [&args](const char* option) { return std::find(args.begin(), args.end(), option) != args.end(); };
    if (given("--help") || given("-h")) {
        out << kUsage;
        return 0;
    }
    if (given("--version")) {
        out << "qibv " << version << '\n';
        return 0;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") break;  // what follows are paths
        if (arg.size() < 2 || arg[0] != '-') continue;
        bool takesValue = false;
        if (IsQtOption(arg, takesValue)) {
            i += takesValue ? 1 : 0;
            continue;
        }
        err << "qibv: unknown option " << arg << "\n" << kUsage;
        return 2;
    }
    return std::nullopt;
}
