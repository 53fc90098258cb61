/*
 * Each call opens its own connection to the X server, queues synthetic events through XTEST, waits
 * for the server to process them and closes the connection again. Without a server or the
 * extension nothing is sent and the result is false.
 */
#include "tests/desktop/X11Input.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <memory>

namespace x11test {

namespace {

using TDisplay = std::unique_ptr<Display, int (*)(Display *)>;

// A connection to the server that has the XTEST extension; empty without one.
TDisplay OpenWithXTest()
{
    TDisplay display(XOpenDisplay(nullptr), XCloseDisplay);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (display && !XTestQueryExtension(display.get(), &eventBase, &errorBase, &major, &minor))
        display.reset();
    return display;
}

constexpr unsigned kLeftButton = 1;

} // namespace

bool ClickAt(QPoint onScreen)
{
    const TDisplay display = OpenWithXTest();
    if (!display)
        return false;
    Display *d = display.get();
    const bool taken = XTestFakeMotionEvent(d, DefaultScreen(d), onScreen.x(), onScreen.y(), CurrentTime) &&
                       XTestFakeButtonEvent(d, kLeftButton, True, CurrentTime) &&
                       XTestFakeButtonEvent(d, kLeftButton, False, CurrentTime);
    // Returns once the server has processed the requests; the program that receives the events may
    // still have to handle them.
    XSync(d, False);
    return taken;
}

bool PressKey(unsigned long keysym)
{
    const TDisplay display = OpenWithXTest();
    if (!display)
        return false;
    Display *d = display.get();
    // A keysym that no key carries gives 0 and nothing is sent. Modifiers are not added, so the
    // key acts unshifted.
    const KeyCode key = XKeysymToKeycode(d, keysym);
    const bool taken = key != 0 && XTestFakeKeyEvent(d, key, True, CurrentTime) &&
                       XTestFakeKeyEvent(d, key, False, CurrentTime);
    XSync(d, False);
    return taken;
}

} // namespace x11test
