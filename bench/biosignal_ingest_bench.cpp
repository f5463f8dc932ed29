// The UI thread's share of a live acquisition: three devices at 1000 Hz with 8 channels, their
// samples arriving as the plug-in reports them (one report per device every 33 ms), taken by
// the session service into the device records and the session writer, with a respiration chart
// per device listening. One iteration is one 33 ms report round, so the UI thread's share of a
// core is the round's time × 30.3 per second (goal: at most 5 %, a round under 1,650 µs).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <memory>

#include "client/data/bluetooth/biosignal_service.h"
#include "client/features/subject/biosignal_respiration_charts.h"
#include "framework/data/sqlite/local_biosignal_provider.h"
#include "framework/platform/method_channel.h"
#include "hardware/bluetooth/biosignal_plugin.h"
#include "hardware/bluetooth/biosignal_plugin_platform.h"

namespace {

constexpr int kDevices = 3;
constexpr int kChannels = 8;
constexpr int kSamplesPerReport = 33;

template <class T>
T await(QCoro::Task<T> task) {
    std::optional<T> out;
    [](QCoro::Task<T> t, std::optional<T>* o) -> QCoro::Task<> {
        o->emplace(co_await std::move(t));
    }(std::move(task), &out);
    while (!out) QCoreApplication::processEvents();
    return *out;
}

void BM_IngestReportRound(benchmark::State& state) {
    QTemporaryDir dir;
    framework::MethodChannel::setMethodCallHandler(
        QLatin1String(hardware::BiosignalPluginPlatform::kMethodChannel),
        [](QString, framework::Json) -> QCoro::Task<framework::Json> { co_return true; });
    auto provider = std::make_shared<framework::LocalBiosignalProvider>(dir.path());
    client::BiosignalService service({.plugin = std::make_shared<hardware::BiosignalPlugin>(),
                                      .provider = provider,
                                      .downloadsDir = dir.filePath(QStringLiteral("Downloads"))});
    models::UserSubject subject;
    subject.id = 1;
    subject.userId = 2;
    service.initUserInfo(subject, QStringLiteral("demo"));
    QList<std::shared_ptr<client::BiosignalDeviceInfo>> devices;
    std::vector<std::unique_ptr<client::BiosignalRespDataChartWidget>> charts;
    for (int d = 0; d < kDevices; ++d) {
        auto device = std::make_shared<client::BiosignalDeviceInfo>(
            QStringLiteral("dev%1").arg(d), QStringLiteral("00:00:00:00:00:0%1").arg(d), 0, 1,
            QStringLiteral("CONNECTED"));
        device->sensors = {{QStringLiteral("RESP"), QStringLiteral("BLUE"), 1}};
        devices << device;
        charts.push_back(std::make_unique<client::BiosignalRespDataChartWidget>(
            device, hardware::BiosignalSensorClass::RESP));
        charts.back()->resize(400, 220);
        charts.back()->show();
    }
    await(service.connectDevices(devices));
    await(service.startAcquisition());
    // The plug-in's reports, prepared once: building them is the plug-in's work.
    std::vector<framework::Json> reports;
    for (int d = 0; d < kDevices; ++d) {
        framework::Json samples = framework::Json::array();
        for (int s = 0; s < kSamplesPerReport; ++s) {
            framework::Json row = framework::Json::array();
            for (int c = 0; c < kChannels; ++c) row.push_back(32768 + s * 7 + c);
            samples.push_back(row);
        }
        reports.push_back({{"identifier", devices[d]->macAddress.toStdString()},
                           {"event", "data"},
                           {"samples", samples}});
    }
    const QString channel = QLatin1String(hardware::BiosignalPluginPlatform::kEventChannel);
    for (auto _ : state) {
        for (const auto& report : reports) framework::EventChannel::post(channel, report);
        QCoreApplication::processEvents();
    }
    state.counters["rows_per_device"] = double(devices[0]->rowDataCount());
    await(service.stopAcquisition());
    framework::MethodChannel::setMethodCallHandler(
        QLatin1String(hardware::BiosignalPluginPlatform::kMethodChannel), {});
}
BENCHMARK(BM_IngestReportRound)->Unit(benchmark::kMicrosecond);

}  // namespace
