// Byte streams as lines of hexadecimal digits, and those lines as numbered keys
// of an INI section: "<prefix>_c" holds the number of lines, "<prefix>_d0",
// "<prefix>_d1", ... the lines.
#pragma once

#include <string>

#include "memory_stream.h"
#include "string_list.h"

// Replaces the list with the bytes from the stream's position to its end, two
// upper-case digits a byte, 64 digits a line (the last line may be shorter).
void StreamToHexLines(TMemoryStream& stream, toolkit::StringList& lines);

// Writes the bytes of the lines at the stream's position: a pair of digits of
// either case is one byte, any other pair the byte 0, a last single digit a byte.
void HexLinesToStream(const toolkit::StringList& lines, TMemoryStream& stream);

// Stores the stream from its position in the section, deleting data keys an
// earlier, longer save left behind; an empty stream removes the data and
// writes nothing. The file is replaced in one step; throws
// toolkit::WriteError "<path> に書き込めません (reason)".
void SaveStreamToIni(TMemoryStream& stream, const std::string& iniPath, const std::string& section,
                     const std::string& prefix);

// Writes the stored bytes at the stream's position. A missing file, section or
// count, or a count that is not a positive number, leaves the stream as it was;
// a missing data key adds no bytes. A file too large to be a settings file is
// not read: toolkit::FileTooLargeError.
void LoadStreamFromIni(TMemoryStream& stream, const std::string& iniPath, const std::string& section,
                       const std::string& prefix);
