#include "platform/PrefaultedImage.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QWidget>

#include <limits>
#include <sys/mman.h>
#include <unistd.h>

namespace plat {

namespace {
// Below this the heap's own reuse is the cheaper source.
constexpr qsizetype kSmallestPrefaulted = 256 * 1024;

struct TMapping {
    void *address;
    size_t length;
};

void Unmap(void *info)
{
    const auto *mapping = static_cast<TMapping *>(info);
    ::munmap(mapping->address, mapping->length);
    delete mapping;
}

QImage HeapImage(QSize size, QImage::Format format)
{
    QImage image(size, format);
    image.fill(0);
    return image;
}
} // namespace

QImage PrefaultedImage(QSize size, QImage::Format format)
{
    if (size.isEmpty())
        return QImage(size, format);
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    const qsizetype bytesPerLine = (qsizetype(size.width()) * depth + 31) / 32 * 4;
    if (bytesPerLine > std::numeric_limits<int>::max() / size.height())
        return QImage(); // larger than a picture can be
    const auto length = static_cast<size_t>(bytesPerLine * size.height());
    if (qsizetype(length) < kSmallestPrefaulted)
        return HeapImage(size, format);
    void *address = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (address == MAP_FAILED)
        return HeapImage(size, format);
    // Anonymous memory comes zeroed.
    return QImage(static_cast<uchar *>(address), size.width(), size.height(), bytesPerLine, format, Unmap,
                  new TMapping{.address = address, .length = length});
}

void PrefaultBackingStore(QWidget &window)
{
    // Elsewhere (Wayland) the buffer only exists inside a paint.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    QBackingStore *store = window.backingStore();
    if (store == nullptr)
        return;
    if (store->size() != window.size())
        store->resize(window.size()); // the first paint then finds it at its size
    const auto *image = dynamic_cast<const QImage *>(store->paintDevice());
    if (image == nullptr || image->sizeInBytes() <= 0)
        return;
    const auto start = reinterpret_cast<uintptr_t>(image->constBits());
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t first = start & ~(page - 1);
    // A kernel without MADV_POPULATE_WRITE (before 5.14) refuses; the paint faults as before.
    ::madvise(reinterpret_cast<void *>(first), start + uintptr_t(image->sizeInBytes()) - first, MADV_POPULATE_WRITE);
}

} // namespace plat
