// The subject detail's acquisition panel with the simulated devices: the service's known
// devices offered, the floating badge and back, the start without a server clock, and closing
// with the acquisition stopped.
#include "client/features/subject/device_preview_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include "client/data/bluetooth/biosignal_service.h"
#include "client/data/bluetooth/simulated/simulated_biosignal_devices.h"
#include "client/features/subject/sync_badge.h"
#include "framework/core/event/event_bus.h"
#include "framework/core/event/event_type.h"
#include "framework/data/sqlite/local_biosignal_provider.h"
#include "framework/platform/fire_and_forget.h"
#include "hardware/bluetooth/biosignal_plugin.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using client::DevicePreviewWidget;
using client::SimulatedBiosignalDevices;
using hardware::BiosignalConnState;
using testing_support::runTask;
using testing_support::waitUntil;

class DevicePreviewWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_dir.isValid());
        provider = std::make_shared<framework::LocalBiosignalProvider>(_dir.path());
        runTask(provider->open());
        service = std::make_shared<client::BiosignalService>(client::BiosignalService::Dependencies{
            .plugin = std::make_shared<hardware::BiosignalPlugin>(),
            .provider = provider,
            .bus = &bus,
            .downloadsDir = _dir.filePath(QStringLiteral("Downloads")),
        });
        bus.on(
            framework::EventType::toast, [this](const QVariant& v) { toasts << v.toString(); },
            true);
    }
    void TearDown() override {
        panel.reset();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(top)) delete top;
        }
    }
    void open() {
        models::UserSubject subject;
        subject.id = 5;
        subject.userId = 6;
        panel = std::make_unique<DevicePreviewWidget>(
            [this](int value) {
                modes << value;
                mode.setValue(value);
            },
            &mode, subject,
            client::CollectionDevicePanelsServices{
                .biosignal = service, .discovery = devices, .bus = &bus},
            nullptr);
        panel->resize(1200, 700);
        panel->show();
        QApplication::processEvents();
    }
    static bool click(const QString& text) {
        return waitUntil([&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                QList<QDialog*> dialogs = top->findChildren<QDialog*>();
                if (auto* self = qobject_cast<QDialog*>(top)) dialogs << self;
                for (QDialog* dialog : dialogs) {
                    if (!dialog->isVisible()) continue;
                    for (auto* b : dialog->findChildren<QPushButton*>()) {
                        if (b->text() == text && b->isVisible()) {
                            b->click();
                            return true;
                        }
                    }
                }
            }
            return false;
        });
    }
    bool shows(const QString& text) const {
        for (auto* label : panel->findChildren<QLabel*>()) {
            if (!label->isHidden() && label->text() == text) return true;
        }
        return false;
    }

    framework::EventBus bus;
    QStringList toasts;
    std::shared_ptr<SimulatedBiosignalDevices> devices =
        std::make_shared<SimulatedBiosignalDevices>(
            QStringList{"biosignalsplux", "RespiBAN", "CardioBAN"});
    std::shared_ptr<framework::LocalBiosignalProvider> provider;
    std::shared_ptr<client::BiosignalService> service;
    client::DevicePreviewMode mode;
    QList<int> modes;
    std::unique_ptr<DevicePreviewWidget> panel;

private:
    QTemporaryDir _dir;
};

TEST_F(DevicePreviewWidgetTest, EmptyPanelStartsWithoutAskingForADeviceOrTheServerClock) {
    open();
    EXPECT_TRUE(shows(QStringLiteral("设备为空")));
    EXPECT_TRUE(shows(QStringLiteral("请选择设备")));
    EXPECT_TRUE(shows(QStringLiteral("采集数据")));
    EXPECT_FALSE(service->sessionName().isEmpty()) << "the subject's session is named";
    framework::fireAndForget(panel->panels()->toggleAcquisition(), QStringLiteral("test"));
    ASSERT_TRUE(click(QStringLiteral("确认")));
    QApplication::processEvents();
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join(u',').toStdString();
}

TEST_F(DevicePreviewWidgetTest, TheBadgeFloatsAndExpandsAndClosingStopsTheAcquisition) {
    auto device = std::make_shared<client::BiosignalDeviceInfo>(
        QStringLiteral("RespiBAN"), SimulatedBiosignalDevices::addressOf("RespiBAN"), 0, 2);
    ASSERT_TRUE(runTask(service->connectDevices({device})));
    ASSERT_TRUE(waitUntil(
        [&] { return service->deviceState(device->macAddress) == BiosignalConnState::CONNECTED; }));
    open();
    ASSERT_EQ(panel->panels()->deviceList().size(), 1) << "the service's known device";
    // The signed-in account's tenant, which the panel takes from the auth store.
    models::UserSubject subject;
    subject.id = 5;
    subject.userId = 6;
    service->initUserInfo(subject, QStringLiteral("demo"));
    EXPECT_TRUE(shows(QStringLiteral("设备状态 : 已连接")) || shows(QStringLiteral("已连接")));

    framework::fireAndForget(panel->panels()->toggleAcquisition(), QStringLiteral("test"));
    ASSERT_TRUE(click(QStringLiteral("确认")));
    ASSERT_TRUE(waitUntil([&] { return service->isAcquisitionOn(); }));

    panel->shrink();
    EXPECT_EQ(modes, QList<int>{2});
    EXPECT_TRUE(panel->isFloating());
    EXPECT_TRUE(panel->badge()->isVisible());
    auto* badge = qobject_cast<client::SyncBadge*>(panel->badge());
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->isRunning()) << "the badge animates while it floats";
    mode.setValue(1);  // the host expands it by other means
    EXPECT_FALSE(panel->isFloating());
    EXPECT_FALSE(badge->isRunning()) << "and rests while hidden";
    panel->shrink();
    badge->click();
    EXPECT_EQ(modes, (QList<int>{2, 2, 1}));
    EXPECT_FALSE(panel->isFloating());

    panel->closeWidget();
    ASSERT_TRUE(click(QStringLiteral("取消")));
    QApplication::processEvents();
    EXPECT_TRUE(service->isAcquisitionOn());
    panel->closeWidget();
    ASSERT_TRUE(click(QStringLiteral("退出")));
    ASSERT_TRUE(waitUntil([&] { return modes.last() == 0; }));
    EXPECT_FALSE(service->isAcquisitionOn());
}

}  // namespace
