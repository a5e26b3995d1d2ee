// The viewer's fixed texts, in Shift_JIS.
#pragma once

#include <string>

namespace messages {

std::string NoBody();          // body view when a mail has no body line
std::string NoMailText();      // no *.qib file in the folder
std::string NoMailCaption();
std::string NoMemoryText();    // the mail table cannot be made
std::string NoMemoryCaption();
std::string AppTitle();
std::string TooLargeCaption();  // a body the view cannot hold
std::string TooLargeText();
std::string UnreadableCaption();  // entries of the scan that could not be read
std::string UnreadableText();

}  // namespace messages
