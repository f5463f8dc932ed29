#include "hardware/screen/device_finder_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "../widget/device_bind_fixture.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/navigator.h"
#include "framework/platform/router.h"
#include "framework/widgets/buttons.h"
#include "hardware/widget/device_bind_widget.h"
#include "support/shown_dialog.h"

namespace {

using hardware::DeviceFinderScreen;
using hardware::SimulatedBleTransport;
using testing_support::waitUntil;

class DeviceFinderScreenTest : public testing_support::DeviceBindTest {
protected:
    void SetUp() override {
        DeviceBindTest::SetUp();
        framework::Route finderRoute;
        finderRoute.path = "/device/finder";
        finderRoute.builder = [this](const framework::RouteState&) -> QWidget* {
            return new DeviceFinderScreen(deviceApi, rings, [this] { return store->merchant(); });
        };
        framework::Route connectRoute;
        connectRoute.path = "/device/connect";
        connectRoute.builder = [this](const framework::RouteState& state) -> QWidget* {
            connectExtra = state.extra.toMap();
            return new QLabel("device");
        };
        router = std::make_unique<framework::Router>(framework::RouterConfig{
            .routes = {finderRoute, connectRoute}, .initialLocation = "/device/finder"});
        window = router->navigator();
        window->resize(1000, 760);
        window->show();
        ASSERT_TRUE(waitUntil([&] { return finder() != nullptr; }));
        ASSERT_TRUE(waitUntil([&] { return finder()->bindList()->devices().size() == 2; }))
            << "the first scan starts once the page is shown";
    }
    void TearDown() override {
        delete window;
        router.reset();
        DeviceBindTest::TearDown();
    }
    DeviceFinderScreen* finder() const { return window->findChild<DeviceFinderScreen*>(); }
    void tap(const QString& address) {
        auto* list = finder()->bindList();
        const auto devices = list->devices();
        for (int i = 0; i < devices.size(); ++i) {
            if (devices[i].macAddress == address) {
                QTest::mouseClick(list->item(i), Qt::LeftButton);
                return;
            }
        }
        FAIL() << "no item for " << address.toStdString();
    }
    // Which of "重新查找", "连接设备", "注册设备" show.
    QStringList buttons() const {
        QStringList out;
        for (auto* b :
             {finder()->rescanButton(), finder()->connectButton(), finder()->registerButton()}) {
            if (!b->isHidden()) out << b->textLabel()->text();
        }
        return out;
    }
    static framework::ConfirmDialog* openConfirm() {
        framework::ConfirmDialog* found = nullptr;
        waitUntil([&] {
            return (found = testing_support::shownDialog<framework::ConfirmDialog>()) != nullptr;
        });
        return found;
    }

    std::unique_ptr<framework::Router> router;
    framework::Navigator* window = nullptr;
    QVariantMap connectExtra;
};

TEST_F(DeviceFinderScreenTest, TheButtonsFollowTheSelection) {
    EXPECT_EQ(buttons(), QStringList{"重新查找"});
    tap(SimulatedBleTransport::kUnknownRing);
    EXPECT_EQ(buttons(), (QStringList{"重新查找", "连接设备", "注册设备"}));
    EXPECT_EQ(finder()->selectedDevice()->id, -1);
    tap(SimulatedBleTransport::kKnownRing);
    EXPECT_EQ(buttons(), (QStringList{"重新查找", "连接设备"}));
    savePicture(finder(), "device_finder_screen.png");

    finder()->bindList()->scanner()->stop();  // the scan's end
    finder()->rescanButton()->click();
    EXPECT_FALSE(finder()->selectedDevice());
    EXPECT_EQ(buttons(), QStringList{"重新查找"});
    EXPECT_TRUE(finder()->bindList()->isScanning()) << "重新查找 scans again";
}

TEST_F(DeviceFinderScreenTest, RegisteringAnUnknownRingSelectsTheServersRecordAndScansAgain) {
    tap(SimulatedBleTransport::kUnknownRing);
    QSignalSpy ended(finder(), &DeviceFinderScreen::registrationEnded);
    finder()->registerButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !ended.isEmpty(); }));
    EXPECT_TRUE(toasts().contains("注册成功"));
    EXPECT_FALSE(toasts().contains("扫描中，请稍后再试")) << "the running scan gave way";
    ASSERT_TRUE(finder()->selectedDevice());
    EXPECT_GE(finder()->selectedDevice()->id, 1);
    EXPECT_EQ(buttons(), (QStringList{"重新查找", "连接设备"}));

    const auto sent = server->requestsTo("/user/addDeviceInfo");
    ASSERT_EQ(sent.size(), 1);
    const framework::Json& body = sent[0].body;
    std::vector<std::string> keys;
    for (const auto& [key, value] : body.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"type", "subType", "userKey", "relationId", "twinId",
                                              "name", "macName", "macAddress", "merchant", "remark",
                                              "status", "batteryLevel", "productLine"}));
    EXPECT_EQ(body["merchant"], server->settings().demoTenantCode.toStdString())
        << "an unknown device's empty merchant becomes the account's";
    EXPECT_EQ(body["macAddress"], SimulatedBleTransport::kUnknownRing);
    EXPECT_EQ(body["name"], "RC Ring");
    EXPECT_EQ(body["subType"], 1);
    EXPECT_EQ(body["status"], 1);
    EXPECT_EQ(body["batteryLevel"], 0);
    EXPECT_EQ(body["relationId"], -1);
    EXPECT_EQ(body["twinId"], -1);

    ASSERT_TRUE(waitUntil([&] { return finder()->bindList()->devices().size() == 2; }));
    for (const auto& d : finder()->bindList()->devices()) {
        EXPECT_GE(d.id, 1) << d.macAddress.toStdString() << " is known after the rescan";
    }
    EXPECT_EQ(finder()->bindList()->selectedIndex(), -1) << "the rescan's records are new ones";
}

TEST_F(DeviceFinderScreenTest, TheRegistrationBodyKeepsItsFixedFields) {
    models::DeviceInfo odd = models::DeviceInfo::from("AA:BB", 3);
    odd.subType = 7;
    odd.status = 0;
    odd.batteryLevel = 55;
    odd.merchant = "own";
    const framework::Json body =
        framework::Json::parse(DeviceFinderScreen::registrationBody(odd, "demo").toStdString());
    EXPECT_EQ(body["subType"], 1);
    EXPECT_EQ(body["status"], 1);
    EXPECT_EQ(body["batteryLevel"], 0);
    EXPECT_EQ(body["userKey"], "");
    EXPECT_EQ(body["remark"], "");
    EXPECT_EQ(body["type"], 3);
    EXPECT_EQ(body["merchant"], "own") << "a merchant the device has stays";
}

TEST_F(DeviceFinderScreenTest, ConnectingAfterConfirmingOpensTheDeviceScreen) {
    tap(SimulatedBleTransport::kUnknownRing);
    finder()->connectButton()->click();
    framework::ConfirmDialog* asked = openConfirm();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->messageLabel()->text(), "请确保设备在您附近");
    QTest::mouseClick(asked->cancelButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(router->location(), "/device/finder") << "cancelling does nothing";

    finder()->connectButton()->click();
    asked = openConfirm();
    ASSERT_TRUE(asked);
    QTest::mouseClick(asked->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return router->location() == "/device/connect"; }));
    EXPECT_EQ(connectExtra, (QVariantMap{{"macAddress", SimulatedBleTransport::kUnknownRing},
                                         {"deviceId", qint64(-1)},
                                         {"deviceName", "RC Ring"},
                                         {"deviceType", qint64(1)}}));
    router->pop();
    ASSERT_TRUE(waitUntil([&] { return router->location() == "/device/finder"; }));
    ASSERT_TRUE(finder()->selectedDevice()) << "back keeps the selection";
    EXPECT_EQ(finder()->selectedDevice()->macAddress, SimulatedBleTransport::kUnknownRing);
}

}  // namespace
