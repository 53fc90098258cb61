/*
 * Reads the idle time from the X screen saver extension over one display connection, opened on the
 * first call and kept open.
 */
#include "platform/X11Idle.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace plat {

bool QueryX11IdleMs(unsigned long &idle)
{
    // A failed open is remembered as well: later calls return false without trying again.
    static Display *display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    int eventBase = 0, errorBase = 0;
    if (!XScreenSaverQueryExtension(display, &eventBase, &errorBase))
        return false;
    XScreenSaverInfo *info = XScreenSaverAllocInfo();
    const bool ok = info != nullptr && XScreenSaverQueryInfo(display, DefaultRootWindow(display), info) != 0;
    if (ok)
        idle = info->idle;
    XFree(info);
    return ok;
}

} // namespace plat
