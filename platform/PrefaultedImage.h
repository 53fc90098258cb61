#pragma once
// Pictures whose memory arrives in one go. Fresh memory touched page by page
// costs a fault per 4 KB page (on a virtual machine some 3 ms a megabyte); a
// large picture made at start-up asks the kernel for all its pages at once.
#include <QImage>
#include <QSize>

namespace plat {

// A picture of this size and format, all bits zero (transparent where the format
// has alpha). Small pictures, or when the kernel refuses, come from the usual heap.
QImage PrefaultedImage(QSize size, QImage::Format format);

} // namespace plat
