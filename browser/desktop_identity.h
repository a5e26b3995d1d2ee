// How the desktop knows the viewer: its window icon and its desktop entry.
#pragma once

// Sets the envelope as every window's icon and names the desktop entry, so
// the window manager groups the windows with the menu entry. Needs the
// application object.
void SetDesktopIdentity();
