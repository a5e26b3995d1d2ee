// A component's settings kept in an INI section: its component stream as
// numbered lines of hexadecimal digits.
#pragma once

#include <string>

#include "store_component.h"

// Writes component's settings to the section; read and write errors pass to
// the caller.
void SaveComponentToIni(const TStoreComponent& component, const std::string& iniPath, const std::string& section,
                        const std::string& prefix);

// Applies the settings stored in the section to component; false when nothing
// is stored there (nothing changes then). A damaged stream throws
// SettingsStreamError after applying what came before the damage; a file too
// large to be read changes nothing and throws toolkit::FileTooLargeError.
bool LoadComponentFromIni(TStoreComponent& component, const std::string& iniPath, const std::string& section,
                          const std::string& prefix);
