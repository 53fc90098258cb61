#pragma once
// Pictures and window buffers whose memory arrives in one go. Fresh memory
// touched page by page costs a fault per 4 KB page (on a virtual machine some
// 3 ms a megabyte); a large picture made at start-up asks the kernel for all its
// pages at once.
#include <QImage>
#include <QSize>

class QWidget;

namespace plat {

// A picture of this size and format, all bits zero (transparent where the format
// has alpha). Small pictures, or when the kernel refuses, come from the usual heap.
QImage PrefaultedImage(QSize size, QImage::Format format);

// Makes a shown window's X11 buffer (the backing store) at the window's size now
// and has its pages mapped in one go, instead of one fault at a time while the
// first paint clears it. Call right after show(); other platforms are left alone.
void PrefaultBackingStore(QWidget &window);

} // namespace plat
