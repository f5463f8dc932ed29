// The console's upload of 10k retrieval chunks (1,000 requests of 10, one after another) to the
// stand-in on its own thread, every answer 20 ms late (and without delay, which shows the cost
// of the requests themselves): the whole upload against the floor of the latency alone, a 16 ms
// heartbeat on the client's loop (p99 and worst lateness), and the peak resident size before and
// after.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

#include "devserver/dev_server.h"
#include "framework/config/config.h"
#include "framework/data/network/dio_client.h"
#include "framework/platform/heap_tuning.h"
#include "models/api/rag_api.h"
#include "models/dataset/dataset_message.h"
#include "process_memory.h"

namespace {

constexpr int kChunks = 10'000;

struct Setup {
    QThread serverThread;
    QObject* serverContext = nullptr;
    std::unique_ptr<devserver::DevServer> server;
    std::shared_ptr<models::RagApi> api;
};

Setup& setup() {
    static Setup s;
    return s;
}

models::DatasetRows chunks() {
    models::DatasetRows rows;
    rows.reserve(kChunks);
    for (int i = 0; i < kChunks; ++i) {
        rows.append(std::make_shared<models::EmbeddingChunk>(
            0, QStringLiteral("第%1条：失眠的认知行为治疗包括哪些部分？").arg(i),
            QStringLiteral("睡眠限制、刺激控制、认知重建与睡眠卫生教育。"),
            QStringLiteral("睡眠指南"), 12, 30, std::nullopt));
    }
    return rows;
}

void BM_ChunkUpload(benchmark::State& state) {
    Setup& s = setup();
    const int latency = static_cast<int>(state.range(0));
    QMetaObject::invokeMethod(
        s.serverContext,
        [&] {
            s.server->http().clearFaults();
            if (latency > 0) {
                s.server->injectFault(QStringLiteral("/workbench/uploadChunkJsonl"),
                                      {.delayMs = latency, .times = -1});
            }
        },
        Qt::BlockingQueuedConnection);
    const models::DatasetRows rows = chunks();
    const long rssBefore = bench_support::peakResidentKiB() / 1024;
    std::vector<qint64> lateness;
    double uploadMs = 0;
    qsizetype stored = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        qint64 due = 16;
        QTimer heartbeat;
        heartbeat.setTimerType(Qt::PreciseTimer);
        heartbeat.setInterval(16);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            lateness.push_back(std::max<qint64>(0, now - due));
            due = now + 16;
        });
        heartbeat.start();
        bool finished = false;
        auto run = [&]() -> QCoro::Task<> {
            try {
                QCoro::Task<> upload = s.api->uploadChunkJsonl(
                    1, rows, [&](QList<models::EmbeddingChunk> back) { stored = back.size(); }, {});
                co_await std::move(upload);
            } catch (const std::exception&) {
            }
            finished = true;
        };
        QCoro::Task<> task = run();
        while (!finished) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        uploadMs = double(clock.elapsed());
    }
    std::sort(lateness.begin(), lateness.end());
    const auto at = [&](double q) {
        return lateness.empty() ? 0.0 : double(lateness[size_t(q * double(lateness.size() - 1))]);
    };
    state.counters["upload_ms"] = uploadMs;
    state.counters["floor_ms"] = double(kChunks / models::RagApi::kBatchSize * latency);
    state.counters["stored"] = double(stored);
    state.counters["heartbeat_p99_late_ms"] = at(0.99);
    state.counters["heartbeat_max_late_ms"] = lateness.empty() ? 0.0 : double(lateness.back());
    state.counters["peak_rss_before_mb"] = double(rssBefore);
    state.counters["peak_rss_after_mb"] = double(bench_support::peakResidentKiB() / 1024);
}
BENCHMARK(BM_ChunkUpload)
    ->Arg(20)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    framework::tuneHeap();  // as the application runs
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(
        QStringLiteral("*.debug=false\n*.info=false\n*.warning=false\ndevserver.*=false"));
    Setup& s = setup();
    s.serverContext = new QObject;
    s.serverContext->moveToThread(&s.serverThread);
    s.serverThread.start();
    QString token;
    QMetaObject::invokeMethod(
        s.serverContext,
        [&] {
            s.server = std::make_unique<devserver::DevServer>();
            s.server->start();
            token = s.server->database().issueToken(s.server->database().demoAccountId());
        },
        Qt::BlockingQueuedConnection);
    framework::BaseOptions options;
    options.headers = {{"token", token.toUtf8()}};
    s.api = std::make_shared<models::RagApi>(std::make_shared<framework::DioClient>(
        std::make_shared<framework::HttpClient>(std::move(options))));
    framework::Config::baseUrl = s.server->apiBaseUrl();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    s.api.reset();
    QMetaObject::invokeMethod(
        s.serverContext,
        [&] {
            s.server.reset();
            delete s.serverContext;
        },
        Qt::BlockingQueuedConnection);
    s.serverThread.quit();
    s.serverThread.wait();
    return 0;
}
