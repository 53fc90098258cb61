#pragma once
// What the program sets up around its main window, shared by the entry and the
// start-up benchmark so the benchmark starts the program as it is.

namespace glim {

// The program's name and organisation: settings and data folders follow them.
void SetIdentity();

// After the application object exists, before the main window: the desktop
// entry, quitting with the last window, the input tracker and the fonts; the
// session bus starts connecting.
void PrepareApplication();

// After the main window is built, before it is shown: asks for the desktop's
// accent colour and follows its changes.
void FollowDesktopAccent();

// The icon of the program's windows, shown ones included: the icon theme's (the
// installed icon) or the built-in logo. Looking it up in the theme loads every
// image-format plug-in, tens of milliseconds, so it is set after the first frame.
void SetApplicationIcon();

} // namespace glim
