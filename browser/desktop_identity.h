// How the desktop knows the viewer: its window icon and its desktop entry.
#pragma once

// Names the desktop entry, so the window manager groups the windows with the
// menu entry, and sets the envelope as every window's icon once the first
// window has drawn itself (drawing the icon loads the SVG renderer, which
// that first frame does not need). Needs the application object.
void SetDesktopIdentity();
