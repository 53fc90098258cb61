#include "platform/PrefaultedImage.h"

#include <limits>
#include <sys/mman.h>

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

} // namespace plat
