#pragma once
// What the program sets up around its main window, shared by the entry and the
// start-up benchmark so the benchmark starts the program as it is.
#include <memory>

class QWidget;

namespace plat {
class TFontAnswers;
}

namespace current {

class TAboutF;

// The program's name and organisation: settings and data folders follow them.
void SetIdentity();

// After the application object exists, before the main window: the desktop
// entry, quitting with the last window, the input tracker and the fonts (with
// the answers about them, which the caller keeps until the program ends); the
// session bus starts connecting and the Save button's picture is begun.
void PrepareApplication(plat::TFontAnswers &fontAnswers);

// Shows the built main window: the desktop's accent colour followed, the window
// shown, and in the pass after its first frame what
// that frame does not need: the window icon and the About window (hidden until
// asked for; kept in about, AboutF points at it).
void ShowMainWindow(QWidget &window, std::unique_ptr<TAboutF> &about);

// The icon of the program's windows, shown ones included: the icon theme's (the
// installed icon) or the built-in logo. Looking it up in the theme loads every
// image-format plug-in, so it is set after the first frame.
void SetApplicationIcon();

} // namespace current
