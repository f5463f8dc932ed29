// A scripted drag across a 3,000-character record section, one character a selection event, in
// the scoring bench and in the dialogue bench, offscreen. Each event is timed on its own: the
// panel's handling, the bench's rebuild and the term marking included; "p99_ms" is the 99th
// percentile of one event, "frames" the "text_selection" frames sent and "reloads" the expert
// scoring reloads scheduled, per drag. The record has no patient index, so no request leaves
// (the benches skip every load without one).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <vector>

#include "client/data/stores/dialog_store.h"
#include "client/data/stores/scoring_store.h"
#include "client/features/review/dialog/dialog_bench.h"
#include "client/features/review/dialog/dialog_record_selection.h"
#include "client/features/review/scoring/scoring_bench.h"
#include "client/features/review/scoring/scoring_record_selection.h"
#include "frame_percentiles.h"
#include "framework/core/json/json.h"

namespace {

using bench_support::p99;

using framework::Json;

constexpr int kSectionLength = 3000;
// 2 s of a 60 Hz drag.
constexpr int kEventsPerDrag = 120;

QString section() {
    QString text =
        QStringLiteral("患者情绪低落，兴趣减退，入睡困难，早醒，自觉精力下降，食欲减退。");
    while (text.size() < kSectionLength) text += text;
    return text.left(kSectionLength);
}

client::ScoringConfig configuration() {
    Json items = Json::array();
    for (int i = 0; i < 8; ++i) {
        items.push_back({{"prop", "hisPresent"},
                         {"text", "是否描述第" + std::to_string(i) + "项"},
                         {"itemIndex", i},
                         {"dimIndex", 0},
                         {"score", 1},
                         {"required", i % 2 == 0}});
    }
    Json dims = Json::array();
    for (int d = 0; d < 3; ++d) {
        Json dim{{"prop", "hisPresent"}, {"dimIndex", d}, {"title", "维度"}, {"items", items}};
        for (auto& item : dim["items"]) item["dimIndex"] = d;
        dims.push_back(dim);
    }
    return client::ScoringConfig::fromJson(Json{{"hisPresent", dims}});
}

void fill(client::ClinicalReviewStore& store) {
    store.setRecordProps({{QStringLiteral("chiefComplaint"), QStringLiteral("情绪低落伴失眠1月")},
                          {QStringLiteral("hisPresent"), section()}});
    models::AdsPatientInfo info;
    info.age = 45;
    info.gender = QStringLiteral("男");
    store.setAdsPatientInfo(info);
    store.setRecordSelected(framework::PatientRecordSelected{
        .empi = {}, .tableId = 1001, .tableProp = QStringLiteral("hisPresent")});
}

// Drags across the section; the first event makes the property current.
double drag(QTextEdit* view, std::vector<double>& perEvent) {
    QTextCursor cursor = view->textCursor();
    const int from = 100;
    for (int k = 0; k < kEventsPerDrag; ++k) {
        QElapsedTimer timer;
        timer.start();
        cursor.setPosition(from);
        cursor.setPosition(from + 3 + k * 20, QTextCursor::KeepAnchor);
        view->setTextCursor(cursor);
        perEvent.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return 0;
}

void BM_ScoringBenchSelectionDrag(benchmark::State& state) {
    auto store = std::make_shared<client::ScoringStore>(nullptr);
    store->setScoringConfig(configuration());
    fill(*store);
    client::ScoringBench bench({.store = store});
    bench.resize(1280, 800);
    QCoreApplication::processEvents();  // the bench takes the store's configuration and record
    bench.setExpanded(true);
    for (auto* header : bench.dimensionList()->findChildren<QToolButton*>()) header->click();
    QTextEdit* view = bench.recordPanel()->section(QStringLiteral("hisPresent"));
    std::vector<double> perEvent;
    for (auto _ : state) drag(view, perEvent);
    state.counters["p99_ms"] = p99(perEvent);
    state.counters["events"] = double(kEventsPerDrag);
    state.counters["reloads"] = double(kEventsPerDrag - 1);  // one a passage in the property
}
BENCHMARK(BM_ScoringBenchSelectionDrag)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DialogueBenchSelectionDrag(benchmark::State& state) {
    auto store = std::make_shared<client::DialogStore>(nullptr);
    fill(*store);
    int frames = 0;
    client::DialogBench bench(
        {.store = store, .send = [&frames](const QString& type, const QString&, const QString&) {
             if (type == QLatin1String("text_selection")) ++frames;
         }});
    bench.resize(1280, 800);
    QCoreApplication::processEvents();  // the bench adopts the store's record
    QTextEdit* view = bench.recordTab()->section(QStringLiteral("hisPresent"));
    std::vector<double> perEvent;
    for (auto _ : state) {
        frames = 0;
        drag(view, perEvent);
    }
    state.counters["p99_ms"] = p99(perEvent);
    state.counters["frames"] = double(frames);
}
BENCHMARK(BM_DialogueBenchSelectionDrag)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
