#pragma once
// Pictures the viewer benchmarks load: a screenshot (flat areas, text-like blocks,
// some noise; compresses well) and a photo (smooth light with grain everywhere;
// compresses poorly), as PNG bytes.
#include <QByteArray>

namespace bench {

QByteArray ScreenshotPng(int width = 1920, int height = 1080);
QByteArray PhotoPng(int width = 1920, int height = 1080);

} // namespace bench
