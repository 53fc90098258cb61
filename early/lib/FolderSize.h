#pragma once
// The bytes of all files below a folder, in 64 bits.
#include <QString>
#include <cstdint>

namespace early {

// Every entry counts, hidden ones too; links are followed (a link to a file adds
// the file's size), but a folder already on the current path is not entered
// again, so a link loop ends. A folder that cannot be listed adds 0.
int64_t FolderTreeSize(const QString &path);

} // namespace early
