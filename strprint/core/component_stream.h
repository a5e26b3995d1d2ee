// The component stream: a component's stored settings as bytes, in the
// toolkit's binary form ("TPF0", class name, component name, property entries,
// end markers), and back.
#pragma once

#include <cstdint>

#include "memory_stream.h"
#include "store_component.h"

// The kind byte in front of each value.
enum TValueKind : uint8_t {
    vaNull = 0x00,  // ends a list
    vaInt8 = 0x02,
    vaInt16 = 0x03,
    vaInt32 = 0x04,
    vaString = 0x06,  // 1 length byte
    vaIdent = 0x07,
    vaFalse = 0x08,
    vaTrue = 0x09,
    vaSet = 0x0B,
    vaLString = 0x0C,  // 4 length bytes
    vaWString = 0x12,  // UTF-16LE, 4-byte count of units
    vaUTF8String = 0x14,
};

// Writes component at the stream's position: its properties in table order,
// then its design position. Throws toolkit::WriteError when a name does not
// fit a short string.
void WriteComponent(const TStoreComponent& component, TMemoryStream& stream);

// Reads a component stream from the stream's position into component: gives
// it the stored name and applies each property through its setter, in stream
// order. The class name is not checked. Throws SettingsStreamError (a
// toolkit::ReadError), naming the entry and the byte offset, when the signature is missing, a property is
// unknown, a value has the wrong kind or the stream ends early; what was
// applied before stays applied.
void ReadComponent(TMemoryStream& stream, TStoreComponent& component);
