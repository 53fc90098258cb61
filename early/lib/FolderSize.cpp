#include "early/lib/FolderSize.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <utility>
#include <vector>

namespace early {

namespace {

using FolderId = std::pair<dev_t, ino_t>;

// Walks with the folder's descriptor, so every entry is looked at relative to it
// (one stat per entry, no path put together per file).
int64_t SizeBelow(int folderFd, std::vector<FolderId> &onPath)
{
    DIR *dir = fdopendir(folderFd);
    if (dir == nullptr) {
        close(folderFd);
        return 0;
    }
    int64_t total = 0;
    while (const dirent *entry = readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        struct stat info;
        if (fstatat(dirfd(dir), name, &info, 0) != 0)
            continue; // a dangling link or an entry gone meanwhile
        if (!S_ISDIR(info.st_mode)) {
            total += info.st_size;
            continue;
        }
        const FolderId id{info.st_dev, info.st_ino};
        if (std::find(onPath.begin(), onPath.end(), id) != onPath.end())
            continue; // a link back up the path: entering would never end
        const int child = openat(dirfd(dir), name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (child < 0)
            continue; // cannot be listed: adds 0
        onPath.push_back(id);
        total += SizeBelow(child, onPath);
        onPath.pop_back();
    }
    closedir(dir);
    return total;
}

} // namespace

int64_t FolderTreeSize(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat info;
    if (fstat(fd, &info) != 0) {
        close(fd);
        return 0;
    }
    std::vector<FolderId> onPath{{info.st_dev, info.st_ino}};
    return SizeBelow(fd, onPath);
}

} // namespace early
