#pragma once
// Pictures the viewer benchmarks load: a screenshot (flat areas, text-like blocks,
// some noise; compresses well) and a photo (smooth light with grain everywhere;
// compresses poorly), as PNG bytes: clean (header, pixel data, end), or as common
// image tools write them.
#include <QByteArray>

namespace bench {

QByteArray ScreenshotPng(int width = 1920, int height = 1080);
QByteArray PhotoPng(int width = 1920, int height = 1080);
// The same file with colour and size chunks before the pixel data, date and
// comment text after it, and the pixel data in 8 KB chunks.
QByteArray AsToolsWriteIt(const QByteArray &png);

} // namespace bench
