#include "settings_file.h"

#include "errors.h"
#include "settings_stream_error.h"
#include "store_ini.h"
#include "text_file.h"

void LoadSettingsFile(TStringsPrinter& printer, const std::string& path) {
    // A file the user named is never taken as empty: an unreadable one would
    // otherwise pass for a file without settings.
    const std::string reason = toolkit::UnreadableReason(path);
    if (!reason.empty()) throw toolkit::ReadError("cannot read " + path + ": " + reason);
    bool stored = false;
    try {
        stored = LoadComponentFromIni(printer, path, "StringsPrinter1", "Property");
    } catch (const SettingsStreamError& e) {
        throw toolkit::ReadError(path + ": " + e.what());
    }
    if (!stored) throw toolkit::ReadError(path + " holds no print settings");
}
