#pragma once
// Kept apart: the X11 headers define macros that clash with Qt's names.
namespace plat {
// Milliseconds since the last input anywhere on the X display; false when unknown.
bool QueryX11IdleMs(unsigned long &idle);
} // namespace plat
