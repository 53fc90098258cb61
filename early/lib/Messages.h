#pragma once
// The plain message box of the earlier library's components: the application
// title as caption, one OK button, centred on the screen. Tests may route the
// texts elsewhere.
#include <QString>
#include <functional>

namespace early {

void ShowMessage(const QString &text);

// Replaces the box by a sink (tests); an empty function restores the box.
void SetMessageSink(std::function<void(const QString &text)> sink);

} // namespace early
