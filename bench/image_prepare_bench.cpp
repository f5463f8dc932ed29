// Preparing a picked photo for the image upload, as the input card and the form recognition do
// off the UI thread: decoding the file's bytes, then turning, scaling to 1024 px wide and JPEG
// encoding. A 24-megapixel JPEG and a 48-megapixel PNG of photo-like content. BM_UiStall runs the
// input card's whole preparation of the JPEG from its file, awaited on the UI thread, and
// reports the largest gap of a 1 ms probe timer there ("max_gap_ms", goal 16 ms).
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

#include "chat/widgets/card/sub_widgets/card_image_upload.h"
#include "framework/platform/image_decode.h"

namespace {

// Smooth gradients with fine detail, so the encoders work as on a photo.
QByteArray photoBytes(QSize size, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QRadialGradient gradient(QPointF(size.width() * 0.3, size.height() * 0.4), size.width());
    gradient.setColorAt(0, QColor(230, 200, 160));
    gradient.setColorAt(1, QColor(30, 60, 110));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QColor(255, 255, 255, 60));
    for (int y = 0; y < size.height(); y += 7) painter.drawLine(0, y, size.width(), y + 40);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

void prepare(benchmark::State& state, const QByteArray& bytes) {
    for (auto _ : state) {
        const QImage image = framework::decodeImageNow(bytes, chat::card_image::kMaxPickedPixels);
        if (image.isNull()) state.SkipWithError("the picture does not decode");
        benchmark::DoNotOptimize(chat::card_image::prepareImage(image, 90));
    }
}

void BM_Prepare24MegapixelJpeg(benchmark::State& state) {
    static const QByteArray bytes = photoBytes({6000, 4000}, "JPEG");
    prepare(state, bytes);
}
BENCHMARK(BM_Prepare24MegapixelJpeg)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Prepare48MegapixelPng(benchmark::State& state) {
    static const QByteArray bytes = photoBytes({8000, 6000}, "PNG");
    prepare(state, bytes);
}
BENCHMARK(BM_Prepare48MegapixelPng)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UiStall(benchmark::State& state) {
    static const QByteArray bytes = photoBytes({6000, 4000}, "JPEG");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        state.SkipWithError("the photo cannot be written");
        return;
    }
    file.close();
    double maxGapMs = 0;
    for (auto _ : state) {
        QElapsedTimer sinceProbe;
        sinceProbe.start();
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            maxGapMs = std::max(maxGapMs, double(sinceProbe.nsecsElapsed()) / 1e6);
            sinceProbe.restart();
        });
        probe.start(1);
        bool done = false;
        QEventLoop loop;
        [](QString file, bool* finished, QEventLoop* l) -> QCoro::Task<> {
            QCoro::Task<QString> compressing = chat::card_image::compressImage(file, 90);
            benchmark::DoNotOptimize(co_await std::move(compressing));
            *finished = true;
            l->quit();
        }(path, &done, &loop);
        if (!done) loop.exec();
    }
    state.counters["max_gap_ms"] = maxGapMs;
}
BENCHMARK(BM_UiStall)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
