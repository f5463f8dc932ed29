#include "client/features/subject/collection_device_panels.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "client/data/bluetooth/biosignal_service.h"
#include "client/data/bluetooth/simulated/simulated_biosignal_devices.h"
#include "client/features/subject/biosignal_respiration_charts.h"
#include "client/features/subject/device_scan_widget.h"
#include "client/features/subject/dialog_answer.h"
#include "framework/core/clock.h"
#include "framework/core/event/event_type.h"
#include "framework/data/sqlite/local_biosignal_provider.h"
#include "framework/platform/fire_and_forget.h"
#include "hardware/bluetooth/biosignal_plugin.h"
#include "models/api/user_api.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using client::CollectionDevicePanels;
using client::SimulatedBiosignalDevices;
using hardware::BiosignalConnState;
using testing_support::runTask;
using testing_support::waitUntil;

class CollectionDevicePanelsTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        ASSERT_TRUE(_dir.isValid());
        provider = std::make_shared<framework::LocalBiosignalProvider>(_dir.path());
        runTask(provider->open());
        bus.on(
            framework::EventType::toast, [this](const QVariant& v) { toasts << v.toString(); },
            true);
        service = std::make_shared<client::BiosignalService>(client::BiosignalService::Dependencies{
            .plugin = std::make_shared<hardware::BiosignalPlugin>(),
            .provider = provider,
            .bus = &bus,
            .downloadsDir = _dir.filePath(QStringLiteral("Downloads")),
        });
        models::UserSubject subject;
        subject.id = 5;
        subject.userId = 6;
        service->initUserInfo(subject, QStringLiteral("demo"));
        // A page inside its window, as the application shows it: the window holds the dialogs'
        // layers, which go with the page.
        window = std::make_unique<QWidget>();
        panels = new CollectionDevicePanels(
            client::CollectionDevicePanelsServices{
                .biosignal = service,
                .userApi = std::make_shared<models::UserApi>(dioClient),
                .discovery = discovery,
                .bus = &bus},
            [this](bool shown) { viewStatus << shown; }, window.get());
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(panels);
        window->resize(1200, 700);
        window->show();
    }
    void TearDown() override {
        delete panels;
        window.reset();
        framework::Clock::setFixed(std::nullopt);
        NetworkTest::TearDown();
    }

    // Presses `text` in the shown dialog (a window or a layer of the window); false when none.
    static bool click(const QString& text) {
        return !testing_support::answerDialog(text).isEmpty();
    }
    QStringList labelsIn(QWidget* panel) const {
        QStringList out;
        for (auto* label : panel->findChildren<QLabel*>()) {
            if (!label->isHidden()) out << label->text();
        }
        return out;
    }
    // Opens the scan dialog and waits until it lists the three models.
    void openScan(client::DeviceScanWidget** scan) {
        framework::fireAndForget(panels->openScanDialog(), QStringLiteral("test"));
        ASSERT_TRUE(waitUntil([&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* found = top->findChild<DeviceScan*>();
                    found && found->found().size() == 3)
                    *scan = found;
            }
            return *scan != nullptr;
        }));
    }
    // Adds the two named models through the scan dialog.
    void addThroughScan() {
        DeviceScan* scan = nullptr;
        ASSERT_NO_FATAL_FAILURE(openScan(&scan));
        scan->toggle(SimulatedBiosignalDevices::addressOf("RespiBAN"));
        scan->toggle(SimulatedBiosignalDevices::addressOf("biosignalsplux"));
        ASSERT_TRUE(click(QStringLiteral("确定")));
        ASSERT_TRUE(waitUntil([&] { return panels->deviceList().size() == 2; }));
    }
    using DeviceScan = client::DeviceScanWidget;

    std::shared_ptr<SimulatedBiosignalDevices> discovery =
        std::make_shared<SimulatedBiosignalDevices>(
            QStringList{"biosignalsplux", "RespiBAN", "CardioBAN"});
    framework::EventBus bus;
    QStringList toasts;
    QList<bool> viewStatus;
    std::shared_ptr<framework::LocalBiosignalProvider> provider;
    std::shared_ptr<client::BiosignalService> service;
    std::unique_ptr<QWidget> window;
    CollectionDevicePanels* panels = nullptr;

private:
    QTemporaryDir _dir;
};

TEST_F(CollectionDevicePanelsTest, StateTextsAndColours) {
    EXPECT_EQ(CollectionDevicePanels::stateText(BiosignalConnState::DISCONNECTED),
              QStringLiteral("未连接"));
    EXPECT_EQ(CollectionDevicePanels::stateText(BiosignalConnState::SESSION_ONGOING),
              QStringLiteral("会话中"));
    EXPECT_EQ(CollectionDevicePanels::stateColor(BiosignalConnState::CONNECTING), QColor(Qt::gray));
    EXPECT_NE(CollectionDevicePanels::stateColor(BiosignalConnState::LISTEN), QColor(Qt::gray));
}

TEST_F(CollectionDevicePanelsTest, ScannedDevicesAreAddedOnceConnectedAndShowTheirSensors) {
    EXPECT_TRUE(labelsIn(panels->leftPanel()).contains(QStringLiteral("设备为空")));
    EXPECT_TRUE(labelsIn(panels->rightPanel()).contains(QStringLiteral("请选择设备")));
    addThroughScan();
    panels->addDevices(panels->deviceList());
    EXPECT_EQ(panels->deviceList().size(), 2) << "no duplicates";

    const QString plux = SimulatedBiosignalDevices::addressOf("biosignalsplux");
    panels->selectDevice(plux);
    EXPECT_TRUE(labelsIn(panels->rightPanel()).contains(QStringLiteral("设备未连接")));

    framework::fireAndForget(panels->switchDevice(plux, true), QStringLiteral("test"));
    ASSERT_TRUE(click(QStringLiteral("确定")));
    ASSERT_TRUE(waitUntil(
        [&] { return labelsIn(panels->leftPanel()).contains(QStringLiteral("已连接")); }));
    // A tap reads the device's information; the biosignalsplux family lists its sensors.
    panels->selectDevice(plux);
    ASSERT_TRUE(waitUntil([&] {
        return labelsIn(panels->rightPanel()).contains(QStringLiteral("呼吸传感器 (深蓝色)"));
    }));
    EXPECT_TRUE(labelsIn(panels->rightPanel()).contains(QStringLiteral("心电图传感器 (红色)")));
    EXPECT_NE(panels->rightPanel()->findChild<client::BiosignalRespDataChartWidget*>(), nullptr);
}

TEST_F(CollectionDevicePanelsTest, TheScanDialogShowsEveryFoundDeviceWhole) {
    DeviceScan* scan = nullptr;
    ASSERT_NO_FATAL_FAILURE(openScan(&scan));
    auto* list = scan->findChild<QScrollArea*>();
    ASSERT_NE(list, nullptr);
    const auto rowsWhole = [&] {
        for (const QString model : {"biosignalsplux", "RespiBAN", "CardioBAN"}) {
            auto* row = scan->findChild<QWidget*>(SimulatedBiosignalDevices::addressOf(model));
            if (!row || row->width() < row->sizeHint().width()) return false;
        }
        return !list->horizontalScrollBar()->isVisible();
    };
    // Each row as wide as it asks, with no sideways scrolling, in a box a third of the window high.
    EXPECT_TRUE(waitUntil(rowsWhole, std::chrono::seconds(2))) << list->width() << " wide";
    EXPECT_GE(scan->height(), int(panels->window()->height() * 0.33));
    ASSERT_TRUE(click(QStringLiteral("取消")));
}

TEST_F(CollectionDevicePanelsTest, TheStartNeedsAConnectedDeviceAndTheServersClock) {
    framework::fireAndForget(panels->toggleAcquisition(), QStringLiteral("test"));
    ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts, QStringList{"请至少连接一个需要采集的设备"});

    addThroughScan();
    const QString respiban = SimulatedBiosignalDevices::addressOf("RespiBAN");
    ASSERT_TRUE(runTask(service->connectDevices({panels->deviceList()[0]})));
    ASSERT_TRUE(
        waitUntil([&] { return service->deviceState(respiban) == BiosignalConnState::CONNECTED; }));

    // A server clock 61 s ahead refuses the start.
    toasts.clear();
    server->setServerTimeSkewMs(61000);
    framework::fireAndForget(panels->toggleAcquisition(), QStringLiteral("test"));
    ASSERT_TRUE(click(QStringLiteral("确认")));
    ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts, QStringList{"请校准您设备的时间再发起采集~"});
    EXPECT_FALSE(service->isAcquisitionOn());
    server->setServerTimeSkewMs(0);

    const QDateTime local(QDate(2026, 12, 19), QTime(12, 0, 0));
    framework::Clock::setFixed(local);
    const auto serverAt = [&](qint64 offset) {
        server->injectFault(QStringLiteral("/user/getServerTime"),
                            {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":)") +
                                     QByteArray::number(local.toMSecsSinceEpoch() + offset) + "}"});
    };
    toasts.clear();
    serverAt(60001);
    framework::fireAndForget(panels->toggleAcquisition(), QStringLiteral("test"));
    ASSERT_TRUE(click(QStringLiteral("确认")));
    ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts, QStringList{"请校准您设备的时间再发起采集~"}) << "60001 ms off";

    serverAt(-60000);
    framework::fireAndForget(panels->toggleAcquisition(), QStringLiteral("test"));
    ASSERT_TRUE(click(QStringLiteral("确认")));
    ASSERT_TRUE(waitUntil([&] { return service->isAcquisitionOn(); }));
    EXPECT_EQ(service->getDevice(respiban)->startTimeText,
              local.addMSecs(-60000).toString(QStringLiteral("yyyyMMddHHmmss")));

    framework::fireAndForget(panels->switchDevice(respiban, false), QStringLiteral("test"));
    EXPECT_EQ(toasts.last(), QStringLiteral("正在采集中,请停止采集后重试~"));

    framework::fireAndForget(panels->toggleAcquisition(), QStringLiteral("test"));
    ASSERT_TRUE(click(QStringLiteral("确认")));
    ASSERT_TRUE(waitUntil([&] { return viewStatus == QList<bool>{false}; }));
    EXPECT_FALSE(service->isAcquisitionOn());
}

}  // namespace
