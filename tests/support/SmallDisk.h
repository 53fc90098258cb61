#pragma once
// A disk of its own for one test: a 64 KiB tmpfs mounted over a folder, which the
// test can fill to the last block or turn read-only, so writers meet the real
// errors of a full or read-only disk. Mounting needs root (CI runs as root);
// elsewhere Mount() gives the reason to skip. Unmounted when the object goes.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class TSmallDisk {
public:
    TSmallDisk() = default;
    TSmallDisk(const TSmallDisk &) = delete;
    TSmallDisk &operator=(const TSmallDisk &) = delete;
    ~TSmallDisk() { Unmount(); }

    // Mounts the disk over folder (created when missing). Empty when mounted, else
    // why not (the test skips with it).
    QString Mount(const QString &folder)
    {
        if (::geteuid() != 0)
            return QStringLiteral("mounting a small tmpfs needs root");
        if (!QDir().mkpath(folder))
            return QStringLiteral("cannot create ") + folder;
        const QByteArray path = QFile::encodeName(folder);
        if (::mount("tmpfs", path.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") != 0)
            return QStringLiteral("cannot mount a tmpfs: ") + QString::fromLocal8Bit(std::strerror(errno));
        mounted_ = path;
        return QString();
    }

    // Takes every free block with a file of its own; true when the disk is full.
    bool Fill() const
    {
        const int fd = ::open((mounted_ + "/.filler").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(4096, '\0');
        while (::write(fd, block.constData(), block.size()) > 0) {
        } // a short write is followed by a failing one
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }

    // Turns the mounted disk read-only, for root too.
    bool MakeReadOnly() const
    {
        return ::mount(nullptr, mounted_.constData(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                       nullptr) == 0;
    }

    void Unmount()
    {
        if (!mounted_.isEmpty())
            ::umount2(mounted_.constData(), MNT_DETACH);
        mounted_.clear();
    }

private:
    QByteArray mounted_;
};
