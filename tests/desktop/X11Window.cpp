#include "tests/desktop/X11Window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace x11test {

namespace {

using TDisplay = std::unique_ptr<Display, int (*)(Display *)>;

TDisplay Open() { return TDisplay(XOpenDisplay(nullptr), XCloseDisplay); }

// The property's items as 32-bit values (atoms, windows, cardinals); empty when it is missing.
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

bool HasItem(const std::vector<unsigned long> &items, unsigned long item)
{
    for (const unsigned long each : items)
        if (each == item)
            return true;
    return false;
}

// The source indication of a request from a pager, which openbox always obeys.
constexpr long kFromPager = 2;

// A request to the window manager about window, sent to the root window as the
// desktop conventions ask, with the request's data items.
bool SendToWindowManager(unsigned long window, const char *request, std::initializer_list<long> items)
{
    const TDisplay display = Open();
    if (!display)
        return false;
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display.get(), request, False);
    event.xclient.format = 32;
    int slot = 0;
    for (const long item : items)
        event.xclient.data.l[slot++] = item;
    const Status sent = XSendEvent(display.get(), DefaultRootWindow(display.get()), False,
                                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display.get(), False);
    return sent != 0;
}

// Xlib's default error handler ends the process; a window that went away meanwhile
// is an answer here, not a fault. Questions that may meet one ask under this guard.
class TErrorsIgnored {
public:
    TErrorsIgnored() : previous_(XSetErrorHandler(Ignore)) {}
    ~TErrorsIgnored() { XSetErrorHandler(previous_); }
    TErrorsIgnored(const TErrorsIgnored &) = delete;
    TErrorsIgnored &operator=(const TErrorsIgnored &) = delete;

private:
    static int Ignore(Display *, XErrorEvent *) { return 0; }
    int (*previous_)(Display *, XErrorEvent *);
};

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

std::optional<QPoint> ScreenPosition(unsigned long window, QPoint inWindow)
{
    const TDisplay display = Open();
    if (!display)
        return std::nullopt;
    const TErrorsIgnored guard;
    int x = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display.get(), window, DefaultRootWindow(display.get()), inWindow.x(), inWindow.y(),
                               &x, &y, &child))
        return std::nullopt;
    return QPoint(x, y);
}

bool Viewable(unsigned long window)
{
    const TDisplay display = Open();
    if (!display)
        return false;
    const TErrorsIgnored guard;
    XWindowAttributes attributes = {};
    return XGetWindowAttributes(display.get(), window, &attributes) != 0 && attributes.map_state == IsViewable;
}

QList<unsigned long> ManagedWindows(qint64 pid, const char *type)
{
    const TDisplay display = Open();
    QList<unsigned long> windows;
    if (!display)
        return windows;
    const TErrorsIgnored guard;
    const Atom wanted = XInternAtom(display.get(), type, False);
    Display *d = display.get();
    for (const unsigned long window : Property32(d, DefaultRootWindow(d), "_NET_CLIENT_LIST", XA_WINDOW))
        if (HasItem(Property32(d, window, "_NET_WM_PID", XA_CARDINAL), static_cast<unsigned long>(pid)) &&
            HasItem(Property32(d, window, "_NET_WM_WINDOW_TYPE", XA_ATOM), wanted))
            windows.append(window);
    return windows;
}

unsigned long FocusedWindow()
{
    const TDisplay display = Open();
    if (!display)
        return 0;
    Window focus = 0;
    int revertTo = 0;
    XGetInputFocus(display.get(), &focus, &revertTo);
    return focus == PointerRoot ? 0 : focus;
}

// _NET_CLOSE_WINDOW: the time of the request, its source.
bool RequestClose(unsigned long window)
{
    return SendToWindowManager(window, "_NET_CLOSE_WINDOW", {CurrentTime, kFromPager});
}

// _NET_ACTIVE_WINDOW: the source, the time of the request.
bool RequestActivation(unsigned long window)
{
    return SendToWindowManager(window, "_NET_ACTIVE_WINDOW", {kFromPager, CurrentTime});
}

} // namespace x11test
