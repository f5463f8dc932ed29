#pragma once

#include <QImage>
#include <QString>

namespace testing_support {

// Writes `image` to test-output/markdown/<name>.png beside the test binary, for a reviewer.
void savePicture(const QImage& image, const QString& name);

// The share of pixels of `image` inside `area` that differ from `background`.
double inkShare(const QImage& image, const QRect& area, QRgb background);

}  // namespace testing_support
