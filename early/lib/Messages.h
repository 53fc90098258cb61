#pragma once
// The plain message box of the earlier library's components: the application
// title as caption, one OK button, centred on the screen (the process
// environment's, platform/Environment.h).
#include <QString>

namespace early {

void ShowMessage(const QString &text);

} // namespace early
