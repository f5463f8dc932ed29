// The export's patient profiles: 500 profile pairs against the in-process stand-in at 50 ms of
// added latency per request, four requests in flight (as the export sends them) beside one at
// a time. The stand-in runs on a thread of its own.
//
// The wide device tables of 2,000 subjects × 3,000 columns (one row each, about 190 MB of reply)
// read into their records: parsed whole into Json and decoded (0), or read from simdjson's tree
// as the export reads them (1). "parse_ms" and "decode_ms" split the time; run one argument per
// process to read its peak ("peak_rss_mb").
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QThread>
#include <memory>

#include "client/data/export/export_api_service.h"
#include "devserver/dev_database.h"
#include "devserver/dev_server.h"
#include "framework/config/config.h"
#include "framework/core/json/json_dom_document.h"
#include "framework/core/json/json_fields_dom.h"
#include "framework/data/network/dio_client.h"
#include "framework/platform/heap_tuning.h"
#include "models/api/export_api.h"
#include "models/api/mirror_api.h"
#include "process_memory.h"
#include "support/run_task.h"

namespace {

constexpr int kPairs = 500;
constexpr int kLatencyMs = 50;

struct Setup {
    QThread serverThread;
    QObject* serverContext = nullptr;
    std::unique_ptr<devserver::DevServer> server;
    std::shared_ptr<framework::DioClient> dio;
};

Setup& setup() {
    static Setup s;
    return s;
}

void BM_PatientProfiles(benchmark::State& state) {
    Setup& s = setup();
    client::ExportApiService service(std::make_shared<models::ExportApi>(s.dio),
                                     std::make_shared<models::MirrorApi>(s.dio),
                                     int(state.range(0)));
    QList<models::PatientIndexNoPair> pairs;
    const char* const known[] = {"C101", "C102", "C103"};
    for (int i = 0; i < kPairs; ++i) pairs.append({QString(), QString::fromUtf8(known[i % 3])});
    qint64 profiles = 0;
    for (auto _ : state) {
        profiles = testing_support::runTask(service.fetchBatchPatientProfiles(pairs),
                                            std::chrono::minutes(2))
                       .loadedPairs;
    }
    state.counters["profiles"] = double(profiles);
}
BENCHMARK(BM_PatientProfiles)
    ->Arg(client::ExportApiService::kProfilesInFlight)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

constexpr int kSubjects = 2'000;
constexpr int kColumns = 3'000;

// The reply: every third cell a text, every seventh null, the rest numbers.
const QByteArray& wideReply() {
    static const QByteArray text = [] {
        QByteArray out;
        out.reserve(qsizetype(kSubjects) * kColumns * 32);
        out.append(R"({"code":200,"errorMsg":null,"data":[)");
        for (int s = 0; s < kSubjects; ++s) {
            if (s > 0) out.append(',');
            out.append(R"({"userId":)").append(QByteArray::number(s + 1));
            out.append(R"(,"dataRows":[{"type":1,"name":"心率","rows":[{"id":1,"grids":[)");
            for (int c = 0; c < kColumns; ++c) {
                if (c > 0) out.append(',');
                out.append(R"({"prop":"c)").append(QByteArray::number(c)).append(R"(","value":)");
                if (c % 7 == 0) {
                    out.append("null");
                } else if (c % 3 == 0) {
                    out.append(R"("t)").append(QByteArray::number(c)).append('"');
                } else {
                    out.append(QByteArray::number(60 + (s + c) % 40)).append(".5");
                }
                out.append('}');
            }
            out.append("]}]}]}");
        }
        out.append("]}");
        return out;
    }();
    return text;
}

void BM_WideTableReply(benchmark::State& state) {
    const QByteArray& text = wideReply();
    const bool asDocument = state.range(0) == 1;
    double parseMs = 0;
    double decodeMs = 0;
    qsizetype cells = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QList<models::DevicesHealthExportVO> tables;
        if (asDocument) {
            const auto document = framework::json::DomDocument::parse(text);
            parseMs += double(clock.nsecsElapsed()) / 1e6;
            clock.restart();
            framework::json::DomValue data;
            framework::json::fields_detail::domMember(document->root(), "data", data);
            framework::json::fields_detail::readDom(data, "data", tables);
        } else {
            const framework::Json reply = framework::json::parse(text);
            parseMs += double(clock.nsecsElapsed()) / 1e6;
            clock.restart();
            tables = models::ExportApi::decodeList<models::DevicesHealthExportVO>(reply["data"]);
        }
        decodeMs += double(clock.nsecsElapsed()) / 1e6;
        cells = tables.size() * tables.first().dataRows.first().rows.first().grids.size();
        benchmark::DoNotOptimize(tables);
    }
    state.counters["parse_ms"] = parseMs / double(state.iterations());
    state.counters["decode_ms"] = decodeMs / double(state.iterations());
    state.counters["reply_mb"] = double(text.size()) / 1e6;
    state.counters["cells"] = double(cells);
    state.counters["peak_rss_mb"] = double(bench_support::peakResidentKiB() / 1024);
}
BENCHMARK(BM_WideTableReply)
    ->Arg(0)
    ->Arg(1)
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
            s.server->injectFault(QStringLiteral("/workbench/queryOraPatientProfileSimple"),
                                  {.delayMs = kLatencyMs, .times = -1});
        },
        Qt::BlockingQueuedConnection);
    framework::BaseOptions options;
    options.headers = {{"token", token.toUtf8()}};
    s.dio = std::make_shared<framework::DioClient>(
        std::make_shared<framework::HttpClient>(std::move(options)));
    framework::Config::baseUrl = s.server->apiBaseUrl();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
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
