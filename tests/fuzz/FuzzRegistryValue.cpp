// The registry store's value decoding: a value of any type and any bytes, read
// back by every typed reader, gives a value or the registry's error, nothing else.
// Input: the first byte is the raw type, the rest the data.
#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/Exceptions.h"
#include "platform/Registry.h"

namespace {

const QString kName = QStringLiteral("Value");

plat::TRegistry &OpenRegistry()
{
    // In memory where there is a tmpfs: every write syncs the file.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/glimmora-fuzz-XXXXXX")
                                                                         : QDir::tempPath() + "/glimmora-fuzz-XXXXXX");
    static plat::TRegistry registry;
    static const bool opened = [] {
        plat::TRegistry::SetStoreLocation(plat::HKEY_CURRENT_USER, dir.filePath(QStringLiteral("user.db")));
        return registry.OpenKey(QStringLiteral("Software\\Fuzz"), true);
    }();
    if (!opened)
        abort();
    return registry;
}

template <typename Read> void Try(Read read)
{
    try {
        read();
    } catch (const plat::ERegistryException &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    plat::TRegistry &registry = OpenRegistry();
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, static_cast<qsizetype>(size - 1));
    registry.WriteRaw(kName, data[0], bytes);
    Try([&] { registry.ReadString(kName); });
    Try([&] { registry.ReadInteger(kName); });
    Try([&] { registry.ReadBool(kName); });
    Try([&] { registry.ReadInt64(kName); });
    Try([&] { registry.ReadFloat(kName); });
    Try([&] { registry.ReadBinaryData(kName); });
    Try([&] { registry.ReadMultiString(kName); });
    Try([&] { registry.GetDataType(kName); });
    Try([&] { registry.GetDataSize(kName); });
    return 0;
}
