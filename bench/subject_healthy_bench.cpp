// The subject health summary's merged reply: 15 pages of 10,000 rows each (the five record pages
// and the ten statistics pages of 7 and 14 days) read from the reply's text and decoded into
// their records. Both steps run on pool threads (the HTTP layer parses a reply that size there,
// DeviceApi decodes the merged reply's records there), so neither figure is a UI stall; they
// say how long the summary waits after the reply has arrived.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <type_traits>

#include "framework/core/json/json.h"
#include "models/devices/device_merge_data.h"

namespace {

constexpr int kReplyRows = 10000;

template <class Record>
framework::Json page(qint64 offset) {
    framework::Json rows = framework::Json::array();
    for (int i = 0; i < kReplyRows; ++i) {
        Record r;
        const qint64 time = 1'700'000'000'000 + offset + i * 60'000LL;
        if constexpr (std::is_base_of_v<framework::UserData, Record>) {
            r.createTime = time;
        } else {
            r.recordTime = time;
        }
        rows.push_back(r.toJson());
    }
    return {{"result", std::move(rows)},
            {"page", {{"size", kReplyRows}, {"total", kReplyRows}, {"current", 1}}}};
}

const QByteArray& reply() {
    static const QByteArray text = [] {
        framework::Json j = framework::Json::object();
        j["hrvPage"] = page<models::DwdDeviceHrvData>(0);
        j["heartRatePage"] = page<models::DwdDeviceStaticHeartData>(1);
        j["bloodOxygenPage"] = page<models::DwdDeviceSpo2Data>(2);
        j["sleepPage"] = page<models::DwdDeviceSleepData>(3);
        j["stepDetailPage"] = page<models::DwdDeviceDetailStepData>(4);
        for (const char* days : {"7", "14"}) {
            const std::string stat = std::string("stat") + days;
            j[stat + "StressPage"] = page<models::StatStress>(5);
            j[stat + "BloodOxygenPage"] = page<models::StatBloodOxygen>(6);
            j[stat + "SleepPage"] = page<models::StatSleep>(7);
            j[stat + "StepDetailPage"] = page<models::StatStepDetail>(8);
            j[stat + "HeartPage"] = page<models::StatHeart>(9);
        }
        return QByteArray::fromStdString(j.dump());
    }();
    return text;
}

void BM_DecodeMergedReply(benchmark::State& state) {
    const QByteArray& text = reply();
    qint64 rows = 0;
    for (auto _ : state) {
        const models::DeviceMergeData data =
            models::DeviceMergeData::fromJson(framework::json::parse(text));
        rows = data.hrvPage->result->size() + data.stat14HeartPage->result->size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["replyBytes"] = double(text.size());
    state.counters["pages"] = 15;
}
BENCHMARK(BM_DecodeMergedReply)->Unit(benchmark::kMillisecond)->Iterations(3);

// The records alone, from the already parsed reply.
void BM_RecordsOfParsedReply(benchmark::State& state) {
    const framework::Json parsed = framework::json::parse(reply());
    qint64 rows = 0;
    for (auto _ : state) {
        const models::DeviceMergeData data = models::DeviceMergeData::fromJson(parsed);
        rows = data.sleepPage->result->size();
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_RecordsOfParsedReply)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
