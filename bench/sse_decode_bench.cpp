// The event-stream decoder over a recorded 1 MB answer, fed in socket-sized blocks, beside a
// plain memchr split of the same bytes into lines (the decoder must reach a third of it), and
// the decoder with the JSON decoding of every payload (reported only).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstring>

#include "devserver/dev_server.h"
#include "framework/core/json/json.h"
#include "framework/platform/heap_tuning.h"
#include "llm_stream_recording.h"
#include "velmora/core/provider/providers/sse_decoder.h"

namespace {

constexpr qsizetype kBlock = 16 * 1024;

QByteArray& body() {
    static QByteArray recorded;
    return recorded;
}

void BM_MemchrLineSplit(benchmark::State& state) {
    const QByteArray& bytes = body();
    for (auto _ : state) {
        qsizetype lines = 0;
        const char* p = bytes.constData();
        const char* end = p + bytes.size();
        while (p < end) {
            const char* lf = static_cast<const char*>(std::memchr(p, '\n', end - p));
            if (!lf) break;
            benchmark::DoNotOptimize(p);
            ++lines;
            p = lf + 1;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * body().size());
}
BENCHMARK(BM_MemchrLineSplit);

void BM_SseDecoder(benchmark::State& state) {
    const QByteArray& bytes = body();
    for (auto _ : state) {
        velmora::SseDecoder decoder(velmora::SseDecoder::Prefix::lenient);
        qsizetype payloads = 0;
        for (qsizetype from = 0; from < bytes.size(); from += kBlock) {
            payloads +=
                decoder.feed(bytes.constData() + from, std::min(kBlock, bytes.size() - from))
                    .payloads.size();
        }
        payloads += decoder.finish().payloads.size();
        benchmark::DoNotOptimize(payloads);
    }
    state.SetBytesProcessed(state.iterations() * body().size());
}
BENCHMARK(BM_SseDecoder);

void BM_SseDecoderWithJson(benchmark::State& state) {
    const QByteArray& bytes = body();
    for (auto _ : state) {
        velmora::SseDecoder decoder(velmora::SseDecoder::Prefix::lenient);
        qsizetype objects = 0;
        for (qsizetype from = 0; from < bytes.size(); from += kBlock) {
            const auto batch =
                decoder.feed(bytes.constData() + from, std::min(kBlock, bytes.size() - from));
            for (const QByteArrayView payload : batch.payloads) {
                objects += framework::json::tryParse(payload).has_value();
            }
        }
        benchmark::DoNotOptimize(objects);
    }
    state.SetBytesProcessed(state.iterations() * body().size());
}
BENCHMARK(BM_SseDecoderWithJson);

}  // namespace

int main(int argc, char** argv) {
    framework::tuneHeap();  // as the application runs
    QCoreApplication app(argc, argv);
    {
        devserver::DevServer server;
        server.start();
        body() = bench_support::recordStream(server, bench_support::answerPayloads(1024 * 1024));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
