/*
 * Forwards message texts to the process environment, which shows them.
 */
#include "early/lib/Messages.h"

#include "platform/Environment.h"

namespace early {

void ShowMessage(const QString &text) { plat::ProcessEnvironment()->ShowMessage(text); }

} // namespace early
