// The list-file reader (every encoding and mark): any bytes decode without fault,
// and what was read is written back and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "viewer/ListStorage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const glim::TTextList read = glim::DecodeTextList(bytes);
    for (const QString &line : read.Lines)
        if (!line.isValidUtf16())
            return 0; // a lone surrogate of a UTF-16 file cannot be written back as it was
    const glim::TTextList again = glim::DecodeTextList(glim::EncodeTextList(read.Lines, read.Encoding));
    if (again.Lines != read.Lines || again.Encoding != read.Encoding)
        std::abort();
    return 0;
}
