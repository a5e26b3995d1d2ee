// The sender of a mail as the list shows it: the display name and address of
// the first mailbox of a From value.
#pragma once

#include <string>
#include <string_view>

// Reads "Name <addr>" (the name quoted or not, with encoded words),
// "addr (Name)", a bare "addr" or "<addr>", the first of several mailboxes,
// and a group ("Team: a@x, b@y;": its first mailbox; an empty group gives the
// group's name). name (Shift_JIS) is "No Name" when the mailbox has none;
// address is as written, never decoded. Both are replaced.
void ReadSender(std::string_view value, std::string& name, std::string& address);
