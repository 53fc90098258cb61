#include "tests/desktop/X11Window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>
#include <vector>

namespace x11test {

namespace {

using TDisplay = std::unique_ptr<Display, int (*)(Display *)>;

TDisplay Open() { return TDisplay(XOpenDisplay(nullptr), XCloseDisplay); }

// The property's items as 32-bit values (atoms, windows); empty when it is missing.
std::vector<unsigned long> Property32(Display *display, Window window, const char *name, Atom type)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    const Atom property = XInternAtom(display, name, False);
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format, &count, &after,
                           &data) != Success)
        return {};
    std::vector<unsigned long> items;
    if (data != nullptr && actualType == type && format == 32) {
        const auto *values = reinterpret_cast<const unsigned long *>(data); // Xlib hands 32-bit items as longs
        items.assign(values, values + count);
    }
    if (data != nullptr)
        XFree(data);
    return items;
}

} // namespace

bool WindowManagerRuns()
{
    const TDisplay display = Open();
    if (!display)
        return false;
    return !Property32(display.get(), DefaultRootWindow(display.get()), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
}

QStringList NetWmState(unsigned long window)
{
    const TDisplay display = Open();
    QStringList names;
    if (!display)
        return names;
    for (const unsigned long atom : Property32(display.get(), window, "_NET_WM_STATE", XA_ATOM)) {
        char *name = XGetAtomName(display.get(), atom);
        names.append(QString::fromLatin1(name));
        XFree(name);
    }
    return names;
}

} // namespace x11test
