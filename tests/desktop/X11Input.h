#pragma once
// Input as a user gives it: generated in the X server (the XTEST extension) from a
// connection of the test's own, so it reaches the program as a real device's does,
// through the server, the window manager and the toolkit.
#include <QPoint>

namespace x11test {

// Moves the pointer to a point of the screen and clicks the left button there;
// false when the server does not take the input (no XTEST).
bool ClickAt(QPoint onScreen);

// Presses and releases the key of this keysym (XK_Return ...) in the focused window.
bool PressKey(unsigned long keysym);

} // namespace x11test
