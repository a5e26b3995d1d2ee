#include "viewer_start.h"

#include "message_box.h"
#include "messages.h"
#include "open_target.h"

std::optional<int> StartViewer(std::unique_ptr<TForm1>& form, const std::string& programDir,
                               const std::vector<std::string>& args, const AppFiles& files) {
    const OpenTarget target = ResolveOpenTarget(programDir, args);
    if (!target.error.empty()) {
        toolkit::ShowMessageBox(nullptr, messages::OpenFailedCaption(), target.error, toolkit::MessageKind::Error);
        return 1;
    }
    form = std::make_unique<TForm1>(target.folder, files);
    // A folder asked for by name that holds no mail is a failure to open it.
    if (form->CloseOnShow) return args.empty() ? 0 : 1;
    form->show();
    // Shown first, so the list knows its height when it scrolls to the mail.
    if (!target.mailPath.empty()) form->SelectMailFile(target.mailPath);
    return std::nullopt;
}
