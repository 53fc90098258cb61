// The page parse: any page text gives the apostrophe or a piece of the page.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "viewer/ImageService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString page = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QString address;
    glim::Parse(page, glim::kPictureStartMarker, glim::kPictureEndMarker, address);
    if (address != QStringLiteral("'") && !page.contains(address))
        std::abort(); // the address must come out of the page
    return 0;
}
