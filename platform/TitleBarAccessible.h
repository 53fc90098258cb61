#pragma once
// Screen readers see a TTitleBarPanel as a title bar named by the caption it shows.

namespace plat {

// Called by every TTitleBarPanel constructor; registers once.
void RegisterTitleBarAccessible();

} // namespace plat
