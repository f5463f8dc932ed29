#include "client/features/subject/device_scan_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>

#include "client/data/bluetooth/simulated/simulated_biosignal_devices.h"
#include "framework/core/event/event_bus.h"
#include "framework/core/event/event_type.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using client::DeviceScanWidget;
using testing_support::waitUntil;

class DeviceScanWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        bus.on(
            framework::EventType::toast, [this](const QVariant& v) { toasts << v.toString(); },
            true);
    }
    std::unique_ptr<DeviceScanWidget> open(std::shared_ptr<client::BiosignalDiscovery> source) {
        auto widget = std::make_unique<DeviceScanWidget>(
            [this](const DeviceScanWidget::Devices& ticked) {
                QStringList macs;
                for (const auto& d : ticked) macs << d->macAddress;
                selections << macs.join(u',');
            },
            std::move(source), &bus);
        widget->resize(600, 400);
        widget->show();
        return widget;
    }

    framework::EventBus bus;
    QStringList toasts;
    QStringList selections;
};

TEST_F(DeviceScanWidgetTest, WithoutADiscoverySourceBluetoothIsUnsupportedAndRescanChangesNothing) {
    const auto widget = open(nullptr);
    ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts, QStringList{"您的设备不支持蓝牙"});
    EXPECT_FALSE(widget->isBluetoothSupported());
    EXPECT_EQ(widget->noticeText(), QStringLiteral("点我重新扫描"));
    widget->rescan();
    EXPECT_EQ(widget->noticeText(), QStringLiteral("点我重新扫描"));
    EXPECT_TRUE(widget->found().isEmpty());
}

TEST_F(DeviceScanWidgetTest, TheSimulatedDevicesAreListedAndTicksReportTheWholeSelection) {
    auto source = std::make_shared<client::SimulatedBiosignalDevices>(
        QStringList{"biosignalsplux", "RespiBAN", "CardioBAN"});
    const auto widget = open(source);
    ASSERT_TRUE(waitUntil([&] { return widget->isScanning(); }));
    EXPECT_EQ(widget->noticeText(), QStringLiteral("正在扫描设备"));
    widget->rescan();  // does nothing while scanning
    ASSERT_TRUE(waitUntil([&] { return widget->found().size() == 3; }));
    EXPECT_TRUE(widget->noticeText().isEmpty());
    EXPECT_TRUE(toasts.isEmpty());

    const QString plux = client::SimulatedBiosignalDevices::addressOf("biosignalsplux");
    const QString cardio = client::SimulatedBiosignalDevices::addressOf("CardioBAN");
    auto* box = widget->findChild<QWidget*>(plux)->findChild<QCheckBox*>();
    ASSERT_NE(box, nullptr);
    box->click();
    ASSERT_TRUE(waitUntil([&] { return selections.size() == 1; }));
    widget->toggle(cardio);
    widget->toggle(plux);
    EXPECT_EQ(selections, (QStringList{plux, plux + u',' + cardio, cardio}));
    EXPECT_TRUE(widget->findChild<QWidget*>(cardio)->findChild<QCheckBox*>()->isChecked());
}

// In the dialog, built before any device is found: Tab goes from the dialog's close button
// through the rows' tick boxes, in list order, to its buttons; Space ticks the box under the
// focus, which keeps the focus, so the next Space never lands on the close button.
TEST_F(DeviceScanWidgetTest, TheKeyboardTicksRowsInOrderAndKeepsItsPlace) {
    QWidget dialog;
    auto* column = new QVBoxLayout(&dialog);
    auto* close = new QPushButton(QStringLiteral("x"), &dialog);
    column->addWidget(close);
    auto source = std::make_shared<client::SimulatedBiosignalDevices>(
        QStringList{"biosignalsplux", "RespiBAN", "CardioBAN"});
    auto* scan = new DeviceScanWidget(
        [this](const DeviceScanWidget::Devices& ticked) {
            QStringList macs;
            for (const auto& d : ticked) macs << d->macAddress;
            selections << macs.join(u',');
        },
        source, &bus, &dialog);
    column->addWidget(scan);
    auto* cancel = new QPushButton(QStringLiteral("取消"), &dialog);
    column->addWidget(cancel);
    dialog.resize(400, 600);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_TRUE(waitUntil([&] { return scan->found().size() == 3; }));

    QList<QCheckBox*> boxes;
    for (const auto& device : scan->found())
        boxes << scan->findChild<QWidget*>(device->macAddress)->findChild<QCheckBox*>();
    // A row added to a shown list is shown on a later turn of the event loop; Tab skips it until.
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(boxes.begin(), boxes.end(), [](QCheckBox* b) { return b->isVisible(); });
    }));
    close->setFocus(Qt::TabFocusReason);
    for (QCheckBox* box : boxes) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), box);
        QTest::keyClick(box, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return box->isChecked(); }));
        QTest::qWait(0);
        EXPECT_EQ(QApplication::focusWidget(), box) << "ticking moved the focus";
    }
    EXPECT_EQ(scan->ticked().size(), 3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), cancel);
}

}  // namespace
