#pragma once
// Start-up work the first frame does not show waits until that frame is painted.
#include <QWidget>

#include <functional>

namespace current {

// Runs work once, in the event loop pass after window's first paint.
void AfterFirstFrame(QWidget *window, std::function<void()> work);

} // namespace current
