// The viewer's fixed texts, in Shift_JIS.
#pragma once

#include <string>

namespace messages {

std::string NoBody();          // body view when a mail has no body line
std::string NoMailText();      // no *.qib file in the folder
std::string NoMailCaption();
std::string NoMailHereText();  // the same, when the program goes on
// The folder chooser and the command that opens another folder.
std::string ChooseFolderCaption();
std::string NoMemoryText();    // the mail table cannot be made
std::string NoMemoryCaption();
std::string AppTitle();
std::string TooLargeCaption();  // a body the view cannot hold
std::string TooLargeText();
std::string UnreadableCaption();  // entries of the scan that could not be read
std::string UnreadableText();
// A folder or mail file named on the command line that cannot be opened.
std::string OpenFailedCaption();
std::string NoSuchFolderText();
std::string NoSuchMailText();
std::string FolderUnreadableText();
std::string MailUnreadableText();
std::string NotMailFileText();
std::string TooManyArgumentsText();
std::string WillEndText();
// The find command.
std::string FindCaption();
std::string NoMatchText();

}  // namespace messages
