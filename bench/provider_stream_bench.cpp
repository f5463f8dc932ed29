// The cost of one streamed chunk from socket to consumer: the in-process stand-in streams
// 10,000 scripted chunks with no interval, the provider manager's stream delivers them to a
// consumer, and the time is divided by the chunks. Beside it, a raw socket read of the same
// response bytes (HTTP request written by hand, body collected until its last chunk).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "devserver/dev_server.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/platform/heap_tuning.h"
#include "framework/platform/service_locator.h"
#include "support/keyring_double.h"
#include "support/run_task.h"
#include "velmora/core/provider/manager/provider_manager.h"
#include "velmora/stores/provider_store.h"

namespace {

constexpr int kChunks = 10000;

struct Setup {
    std::unique_ptr<devserver::DevServer> server;
    QList<QByteArray> payloads;
    std::shared_ptr<velmora::ProviderManager> manager;
};

Setup& setup() {
    static Setup s;
    return s;
}

QCoro::Task<int> drain(velmora::ProviderManager& manager) {
    int chunks = 0;
    auto stream = manager.streamChatCompletions({velmora::Message::text("hi")}, "deepseek-chat",
                                                {{"max_tokens", 100}}, "deepseek");
    auto it = co_await stream.begin();
    while (it != stream.end()) {
        benchmark::DoNotOptimize(&*it);
        ++chunks;
        co_await ++it;
    }
    co_return chunks;
}

void BM_ManagerStreamPerChunk(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) {
        s.server->llm().script(QStringLiteral("/llm/deepseek"),
                               devserver::LlmReply::events(s.payloads));
        const int chunks = testing_support::runTask(drain(*s.manager), std::chrono::minutes(2));
        if (chunks != kChunks + 1) state.SkipWithError("not every chunk arrived");
    }
    state.counters["per_chunk"] = benchmark::Counter(
        kChunks, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ManagerStreamPerChunk)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawSocketReadPerChunk(benchmark::State& state) {
    Setup& s = setup();
    const QByteArray body = R"({"model":"m","stream":true})";
    const QByteArray request =
        "POST /llm/raw/v1/chat/completions HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        "Authorization: Bearer " +
        s.server->llm().apiKey().toUtf8() +
        "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
        "\r\n\r\n" + body;
    for (auto _ : state) {
        s.server->llm().script(QStringLiteral("/llm/raw"), devserver::LlmReply::events(s.payloads));
        QTcpSocket socket;
        qsizetype received = 0;
        QByteArray tail;
        QEventLoop loop;
        QObject::connect(&socket, &QTcpSocket::connected, [&] { socket.write(request); });
        QObject::connect(&socket, &QTcpSocket::readyRead, [&] {
            const QByteArray bytes = socket.readAll();
            received += bytes.size();
            tail = (tail + bytes).right(5);
            if (tail == "0\r\n\r\n") loop.quit();
        });
        socket.connectToHost(QStringLiteral("127.0.0.1"), s.server->httpPort());
        loop.exec();
        benchmark::DoNotOptimize(received);
    }
    state.counters["per_chunk"] = benchmark::Counter(
        kChunks, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RawSocketReadPerChunk)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    framework::tuneHeap();  // as the application runs
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(
        QStringLiteral("*.debug=false\n*.info=false\ndevserver.*=false"));
    Setup& s = setup();
    s.server = std::make_unique<devserver::DevServer>();
    s.server->start();
    qputenv("WORKSTATION_LLM_HOST_DEEPSEEK", (s.server->siteUrl() + "/llm/deepseek").toUtf8());
    for (int i = 0; i < kChunks; ++i) {
        s.payloads.append(R"({"id":"c","choices":[{"index":0,"delta":{"content":"字)" +
                          QByteArray::number(i) + R"("}}]})");
    }
    QTemporaryDir folder;
    auto preferences = testing_support::runTask(framework::PreferenceStore::open(
        folder.path(), {}, std::make_shared<testing_support::KeyringDouble>()));
    framework::ServiceLocator locator;
    auto store = std::make_shared<velmora::ProviderStore>(locator);
    s.manager = std::make_shared<velmora::ProviderManager>(store, preferences);
    testing_support::runTask(s.manager->initialize());
    testing_support::runTask(s.manager->saveAPIKey("deepseek", s.server->llm().apiKey()));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    s.manager.reset();
    s.server.reset();
    return 0;
}
