/*
 * Carries a component to and from an INI section through a memory stream that lives for one call.
 */
#include "store_ini.h"

#include "component_stream.h"
#include "hex_stream.h"
#include "memory_stream.h"

void SaveComponentToIni(const TStoreComponent& component, const std::string& iniPath, const std::string& section,
                        const std::string& prefix) {
    TMemoryStream stream;
    WriteComponent(component, stream);
    // Writing leaves the position at the end, where Read returns nothing.
    stream.SetPosition(0);
    SaveStreamToIni(stream, iniPath, section, prefix);
}

bool LoadComponentFromIni(TStoreComponent& component, const std::string& iniPath, const std::string& section,
                          const std::string& prefix) {
    TMemoryStream stream;
    LoadStreamFromIni(stream, iniPath, section, prefix);
    // Checked before ReadComponent, so an empty result leaves the component untouched.
    if (stream.Size() == 0) return false;
    stream.SetPosition(0);
    ReadComponent(stream, component);
    return true;
}
