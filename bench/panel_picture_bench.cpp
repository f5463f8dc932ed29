// A 12-megapixel photo decoded for the 360-wide file panel: scaled while it is read against a
// full decode scaled afterwards, in one run, so their ratio shows what the scaled read saves.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QTemporaryDir>

#include "framework/widgets/image_utils.h"

namespace {

constexpr int kPanelWidth = 360;

// One 4000 × 3000 JPEG with some detail, written once for all runs.
const QString& photo() {
    static QTemporaryDir dir;
    static const QString path = [] {
        QImage image(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) line[x] = qRgb(x % 256, y % 256, (x ^ y) % 256);
        }
        const QString file = dir.filePath(QStringLiteral("photo.jpg"));
        image.save(file, "JPG", 90);
        return file;
    }();
    return path;
}

void BM_PanelPictureScaledRead(benchmark::State& state) {
    const QString& file = photo();
    for (auto _ : state) {
        QImage image = framework::decodeScaledPicture(file, kPanelWidth);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_PanelPictureScaledRead)->Unit(benchmark::kMillisecond);

void BM_PanelPictureFullDecode(benchmark::State& state) {
    const QString& file = photo();
    for (auto _ : state) {
        QImage image(file);
        QImage scaled = image.scaledToWidth(kPanelWidth, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(scaled);
    }
}
BENCHMARK(BM_PanelPictureFullDecode)->Unit(benchmark::kMillisecond);

}  // namespace
