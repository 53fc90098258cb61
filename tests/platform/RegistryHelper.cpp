// A separate process for the registry store tests:
//   write <db> <prefix> <count>   writes <count> integers into HKEY_CURRENT_USER at <db>
//   machine <db>                  tries to create a key in HKEY_LOCAL_MACHINE at <db>
//                                 (exit 0 created, 3 refused) and reads it back read-only
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "platform/Exceptions.h"
#include "platform/Registry.h"

namespace {
int Write(const QString &db, const QString &prefix, int count)
{
    plat::TRegistry::SetStoreLocation(plat::HKEY_CURRENT_USER, db);
    for (int i = 0; i < count; ++i) {
        plat::TRegistry registry;
        if (!registry.OpenKey(QStringLiteral("Software\\Concurrent"), true))
            return 2;
        registry.WriteInteger(prefix + QString::number(i), i);
    }
    return 0;
}

int Machine(const QString &db)
{
    plat::TRegistry::SetStoreLocation(plat::HKEY_LOCAL_MACHINE, db);
    plat::TRegistry registry;
    registry.SetRootKey(plat::HKEY_LOCAL_MACHINE);
    const bool opened = registry.OpenKey(QStringLiteral("Software\\Probe"), true);
    try {
        registry.CreateKey(QStringLiteral("Software\\Probe"));
    } catch (const plat::ERegistryException &) {
        std::printf("refused opened=%d\n", opened ? 1 : 0);
        return 3;
    }
    std::printf("created opened=%d\n", opened ? 1 : 0);
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    try {
        if (argc == 5 && QString::fromLocal8Bit(argv[1]) == QLatin1String("write"))
            return Write(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]));
        if (argc == 3 && QString::fromLocal8Bit(argv[1]) == QLatin1String("machine"))
            return Machine(QString::fromLocal8Bit(argv[2]));
    } catch (const plat::Exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: registry_helper write <db> <prefix> <count> | machine <db>\n");
    return 64;
}
