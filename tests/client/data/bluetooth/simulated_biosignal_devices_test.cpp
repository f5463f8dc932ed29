#include "client/data/bluetooth/simulated/simulated_biosignal_devices.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include "client/data/bluetooth/biosignal_service.h"
#include "client/features/subject/psy_report/psy_report_results.h"
#include "client/features/subject/psy_report/psy_session_files.h"
#include "framework/data/sqlite/local_biosignal_provider.h"
#include "hardware/bluetooth/biosignal_plugin.h"
#include "pyruntime/py_runtime_plugin.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"

namespace {

using client::BiosignalService;
using client::SimulatedBiosignalDevices;
using hardware::BiosignalConnState;
using testing_support::runTask;
using testing_support::waitUntil;

class SimulatedBiosignalDevicesTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        runTask(provider->open());
        service = std::make_unique<BiosignalService>(BiosignalService::Dependencies{
            .plugin = std::make_shared<hardware::BiosignalPlugin>(),
            .provider = provider,
            .downloadsDir = path(QStringLiteral("Downloads")),
        });
    }

    SimulatedBiosignalDevices devices{
        {QStringLiteral("biosignalsplux"), QStringLiteral("RespiBAN"), QStringLiteral("nothing")}};
    std::shared_ptr<framework::LocalBiosignalProvider> provider =
        std::make_shared<framework::LocalBiosignalProvider>(path());
    std::unique_ptr<BiosignalService> service;
};

TEST_F(SimulatedBiosignalDevicesTest, AScanFindsTheNamedModelsOnce) {
    QSignalSpy changed(&devices, &client::BiosignalDiscovery::changed);
    devices.startScan();
    EXPECT_TRUE(devices.isScanning());
    ASSERT_TRUE(waitUntil([&] { return !devices.isScanning(); }));
    devices.startScan();
    ASSERT_TRUE(waitUntil([&] { return !devices.isScanning(); }));
    const auto found = devices.foundDevices();
    ASSERT_EQ(found.size(), 2);
    QStringList names;
    for (const auto& d : found) names << d->deviceName + u'@' + d->macAddress;
    names.sort();
    EXPECT_EQ(names,
              (QStringList{"RespiBAN@00:07:80:00:00:02", "biosignalsplux@00:07:80:00:00:01"}));
    EXPECT_GE(changed.size(), 4);
}

TEST_F(SimulatedBiosignalDevicesTest, ARecordingHoldsTheWaveformAndTheRuntimeAnalysesIt) {
    models::UserSubject subject;
    subject.id = 3;
    subject.userId = 4;
    service->initUserInfo(subject, QStringLiteral("demo"));
    auto respiban = std::make_shared<client::BiosignalDeviceInfo>(
        QStringLiteral("RespiBAN"), SimulatedBiosignalDevices::addressOf("RespiBAN"), 0, 1);
    ASSERT_TRUE(runTask(service->connectDevices({respiban})));
    ASSERT_TRUE(waitUntil([&] { return respiban->connState == BiosignalConnState::CONNECTED; }));
    runTask(service->getDeviceInfo(respiban->macAddress));
    EXPECT_EQ(respiban->familyName(), QStringLiteral("RespiBAN"));
    EXPECT_EQ(respiban->battery, 87);
    ASSERT_TRUE(runTask(service->startAcquisition()));
    EXPECT_EQ(respiban->sensors.size(), 1) << "read before the start";
    ASSERT_TRUE(waitUntil([&] { return respiban->rowDataCount() >= 300; }));
    ASSERT_TRUE(runTask(service->stopAcquisition()));

    const QDir dir(*service->savePath());
    const QStringList raws = dir.entryList({QStringLiteral("RespiBAN_*.txt")});
    ASSERT_EQ(raws.size(), 1);
    QFile raw(dir.filePath(raws[0]));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = raw.readAll().split('\n');
    ASSERT_GE(lines.size(), 302);
    EXPECT_TRUE(lines[0].startsWith("#{"));
    for (int i : {0, 1, 250, 299}) {
        EXPECT_EQ(lines[i + 1].toLongLong(), SimulatedBiosignalDevices::sample("RESPI", i, 1000))
            << "sample " << i;
    }

    const QString rawPath = dir.filePath(raws[0]);
    const auto reply = runTask(pyruntime::PyRuntimePlugin().respiFromFile(
        rawPath, {}, {}, 1000, {QDateTime::currentMSecsSinceEpoch()}));
    ASSERT_TRUE(client::psy_report::checkPluginReply(reply).succeeded);
    const auto decoded = client::psy_report::decodeResultFile(
        QStringLiteral("RespiBAN"),
        client::psy_report::parseJsonFile(rawPath.left(rawPath.size() - 4) + "_analysis.json"));
    ASSERT_EQ(decoded.groups.size(), 1);
    EXPECT_EQ(decoded.groups[0].results.size(), 2) << "the whole recording and one segment";
    client::psy_report::PsyReportResults results;
    results.merge(QStringLiteral("RespiBAN"), decoded, dir.path());
    EXPECT_EQ(results.figurePaths().size(), 1) << "the figure lies in the session folder";
}

// The rate signal of the whole recording spans the recording at its sampling rate, so the
// report's chart reads the recording's own times along its axis.
TEST_F(SimulatedBiosignalDevicesTest, TheRateSignalSpansTheRecordingAtItsSamplingRate) {
    models::UserSubject subject;
    subject.id = 3;
    subject.userId = 4;
    service->initUserInfo(subject, QStringLiteral("demo"));
    auto respiban = std::make_shared<client::BiosignalDeviceInfo>(
        QStringLiteral("RespiBAN"), SimulatedBiosignalDevices::addressOf("RespiBAN"), 0, 1);
    ASSERT_TRUE(runTask(service->connectDevices({respiban})));
    ASSERT_TRUE(waitUntil([&] { return respiban->connState == BiosignalConnState::CONNECTED; }));
    ASSERT_TRUE(runTask(service->startAcquisition()));
    ASSERT_TRUE(waitUntil([&] { return respiban->rowDataCount() >= 300; }));
    ASSERT_TRUE(runTask(service->stopAcquisition()));
    const QDir dir(*service->savePath());
    const QString rawPath =
        dir.filePath(dir.entryList({QStringLiteral("RespiBAN_*.txt")}).value(0));
    QFile raw(rawPath);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    qsizetype samples = 0;
    for (const QByteArray& line : raw.readAll().split('\n')) {
        if (!line.isEmpty() && !line.startsWith('#')) ++samples;
    }

    ASSERT_TRUE(client::psy_report::checkPluginReply(
                    runTask(pyruntime::PyRuntimePlugin().respiFromFile(rawPath, {}, {}, 1000, {})))
                    .succeeded);
    const auto decoded = client::psy_report::decodeResultFile(
        QStringLiteral("RespiBAN"),
        client::psy_report::parseJsonFile(rawPath.left(rawPath.size() - 4) + "_analysis.json"));
    ASSERT_EQ(decoded.groups.size(), 1);
    ASSERT_EQ(decoded.groups[0].results.size(), 1);
    const auto& whole = decoded.groups[0].results[0];
    EXPECT_EQ(whole.signal.value(QStringLiteral("RSP_Rate")).size(), samples);
    EXPECT_EQ(whole.end - whole.start, qint64(samples) * 1'000'000 / whole.samplingRate);
}

}  // namespace
