#include "hardware/widget/device_scanner.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "device_bind_fixture.h"

namespace {

using hardware::SimulatedBleTransport;
using testing_support::runTask;
using testing_support::waitUntil;

class DeviceScannerTest : public testing_support::DeviceBindTest {
protected:
    // Every device the scan reports until both rings came.
    QList<models::DeviceInfo> scanBoth(hardware::DeviceScanner& s) {
        QList<models::DeviceInfo> found;
        QObject::connect(&s, &hardware::DeviceScanner::deviceFound,
                         [&found](const models::DeviceInfo& d) { found.append(d); });
        s.start();
        EXPECT_TRUE(waitUntil([&] { return found.size() >= 2; }));
        return found;
    }
};

TEST_F(DeviceScannerTest, EachRingOnceWithTheServersRecordOrAsUnknown) {
    auto s = scanner();
    QSignalSpy scanning(s.get(), &hardware::DeviceScanner::scanningChanged);
    QList<models::DeviceInfo> found;
    QObject::connect(s.get(), &hardware::DeviceScanner::deviceFound,
                     [&found](const models::DeviceInfo& d) { found.append(d); });
    s->start();
    EXPECT_TRUE(s->isScanning());
    ASSERT_EQ(scanning.size(), 1);
    ASSERT_TRUE(waitUntil([&] { return found.size() >= 2; }));
    rings->startScan();  // the client reports the same advertisers again
    QCoreApplication::processEvents();
    ASSERT_TRUE(waitUntil([&] { return server->requestsTo("/user/queryDevicePage").size() >= 2; }));
    QCoreApplication::processEvents();
    ASSERT_EQ(found.size(), 2) << "each address once per scan";

    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.macAddress < b.macAddress; });
    EXPECT_EQ(found[0].id, SimulatedBleTransport::kKnownRingServerId);
    EXPECT_EQ(found[0].name, "演示戒指");
    EXPECT_EQ(found[0].userName, "演示用户");
    EXPECT_EQ(found[1].id, -1);
    EXPECT_EQ(found[1].macAddress, SimulatedBleTransport::kUnknownRing);
    EXPECT_EQ(found[1].name, "RC Ring") << "the advertised name";
    EXPECT_EQ(found[1].type, 1);

    const auto asked = server->requestsTo("/user/queryDevicePage");
    ASSERT_EQ(asked.size(), 2);
    QStringList keywords;
    for (const auto& r : asked) {
        keywords << QString::fromStdString(r.body["keyword"].get<std::string>());
        EXPECT_EQ(r.body["merchant"], server->settings().demoTenantCode.toStdString());
        EXPECT_EQ(r.body["type"], 1);
    }
    keywords.sort();
    EXPECT_EQ(keywords, (QStringList{SimulatedBleTransport::kKnownRing,
                                     SimulatedBleTransport::kUnknownRing}));

    s->stop();
    EXPECT_FALSE(s->isScanning());
    EXPECT_EQ(scanning.size(), 2);
    EXPECT_EQ(scanBoth(*s).size(), 2) << "a new scan reports every device again";
}

TEST_F(DeviceScannerTest, AFailedLookupListsTheDeviceAsUnknown) {
    runTask(store->logout());
    auto s = scanner();
    const auto found = scanBoth(*s);
    ASSERT_EQ(found.size(), 2);
    for (const auto& d : found) EXPECT_EQ(d.id, -1) << d.macAddress.toStdString();
}

TEST_F(DeviceScannerTest, NoScanWithoutAnAdapterThatIsOn) {
    for (auto state : {framework::BleAdapterState::unsupported, framework::BleAdapterState::off}) {
        auto s = scanner(std::make_shared<testing_support::AdapterStateTransport>(state));
        s->start();
        EXPECT_FALSE(s->isScanning());
        EXPECT_EQ(s->adapterState(), state);
    }
    auto transport =
        std::make_shared<testing_support::AdapterStateTransport>(framework::BleAdapterState::on);
    auto s = scanner(transport);
    s->start();
    ASSERT_TRUE(s->isScanning());
    transport->setState(framework::BleAdapterState::off);
    EXPECT_FALSE(s->isScanning()) << "the radio going off ends the scan";
}

}  // namespace
