// Reads one mail file: four header values and, in full mode, the body's lines
// as a user reads them.
#pragma once

#include <string>
#include <string_view>

#include "string_list.h"

class TGetQib : public toolkit::StringList {
public:
    bool HeaderOnly = false;
    std::string Subject;
    std::string FromName;
    std::string FromAddress;
    double Date = 0;  // Japan Standard Time; 0 when the file has no date

    void Clear() override;
    // Throws toolkit::FileOpenError naming the file; then lines and fields keep
    // what they held.
    void LoadFromFile(const std::string& path) override;
    // The same as a load, from text already in memory.
    void LoadFromText(std::string_view text);
};
