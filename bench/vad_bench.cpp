// One 96 ms frame (1,536 samples of 16 kHz mono) through the audio processing chain and the
// voice-activity decision: capture must never fall behind, so the goal is 0.5 ms a frame.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <random>

#include "framework/platform/voice_activity_detector.h"

namespace {

// A voiced-like signal (a 180 Hz fundamental with harmonics and some noise), frame after frame.
QByteArray speechLikeFrame(int frameIndex) {
    constexpr int kSamples = 1536;
    std::mt19937 random{unsigned(frameIndex)};
    std::normal_distribution<double> noise(0, 300);
    QByteArray bytes(kSamples * 2, Qt::Uninitialized);
    for (int i = 0; i < kSamples; ++i) {
        const double t = double(frameIndex * kSamples + i) / 16000.0;
        double v = 0;
        for (int h = 1; h <= 5; ++h) v += 4000.0 / h * std::sin(2 * M_PI * 180.0 * h * t);
        qToLittleEndian(qint16(std::clamp(v + noise(random), -32768.0, 32767.0)),
                        bytes.data() + 2 * i);
    }
    return bytes;
}

void BM_VadFrame(benchmark::State& state) {
    framework::VoiceActivityDetector vad;
    QList<QByteArray> frames;
    for (int i = 0; i < 32; ++i) frames.append(speechLikeFrame(i));
    qsizetype at = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vad.process(frames[at]));
        at = (at + 1) % frames.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VadFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
