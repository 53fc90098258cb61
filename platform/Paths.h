#pragma once
// The per-user folders of the XDG base directory scheme.
#include <QString>

namespace plat {

QString XdgDataHome();   // $XDG_DATA_HOME or ~/.local/share
QString XdgConfigHome(); // $XDG_CONFIG_HOME or ~/.config
QString XdgStateHome();  // $XDG_STATE_HOME or ~/.local/state
QString DownloadsFolder(); // the user's Downloads folder (XDG user dirs), no trailing slash

// Creates a folder and every missing parent; raises EInOutError with a clear
// message when it cannot (unwritable, a file in the way, impossible name).
void ForceDirectories(const QString &path);

} // namespace plat
