#pragma once
// The Save button's picture: the save symbol as a PNG picture with transparency,
// converted for drawing. Drawing and converting it takes a few milliseconds, so
// the program begins it on a thread of its own first thing in main, while the
// application object connects to the display, and the window finds it ready.
#include <future>

#include "platform/Picture.h"

namespace current {

// Starts drawing the picture. Call it once, from the thread that builds the window.
void BeginSavePicture();

// The picture begun by BeginSavePicture; a window built without it (a second
// window, a test) starts its own.
std::future<plat::TPicture> TakeSavePicture();

} // namespace current
