#include "hardware/widget/device_bind_widget.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "device_bind_fixture.h"
#include "framework/widgets/screen_furniture.h"
#include "hardware/widget/device_bind_controller.h"
#include "hardware/widget/radar_sweep_view.h"

namespace {

using hardware::SimulatedBleTransport;
using testing_support::waitUntil;

class DeviceBindWidgetTest : public testing_support::DeviceBindTest {
protected:
    void open(std::unique_ptr<hardware::DeviceScanner> s) {
        list = std::make_unique<hardware::DeviceBindWidget>(
            &controller, [this](const models::DeviceInfo& d) { chosen.append(d); }, std::move(s));
        list->resize(560, 600);
        list->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        list.reset();
        DeviceBindTest::TearDown();
    }
    // The visible empty-state tips.
    QStringList tips() const {
        QStringList out;
        for (auto* e : list->findChildren<framework::Empty*>()) {
            if (!e->isHidden()) out << e->message()->text();
        }
        return out;
    }
    QStringList texts(QWidget* w) const {
        QStringList out;
        for (auto* l : w->findChildren<QLabel*>()) {
            if (!l->text().isEmpty()) out << l->text();
        }
        return out;
    }
    int indexOf(const QString& address) const {
        const auto devices = list->devices();
        for (int i = 0; i < devices.size(); ++i) {
            if (devices[i].macAddress == address) return i;
        }
        return -1;
    }
    void scanBoth() {
        Q_EMIT controller.notify();
        ASSERT_TRUE(waitUntil([&] { return list->devices().size() == 2; }));
    }

    hardware::DeviceBindController controller;
    std::unique_ptr<hardware::DeviceBindWidget> list;
    QList<models::DeviceInfo> chosen;
};

TEST_F(DeviceBindWidgetTest, WithoutBluetoothEveryStartToastsAndTheListStaysEmpty) {
    open(nullptr);
    ASSERT_TRUE(waitUntil([&] { return !toasts().isEmpty(); }));
    Q_EMIT controller.notify();
    EXPECT_EQ(toasts(), (QStringList{"您的设备不支持蓝牙", "您的设备不支持蓝牙"}));
    EXPECT_FALSE(list->isBluetoothSupported());
    EXPECT_EQ(tips(), QStringList{"暂无设备"});
    EXPECT_FALSE(list->sweep()->isVisible());

    list.reset();
    open(scanner(std::make_shared<testing_support::AdapterStateTransport>(
        framework::BleAdapterState::unsupported)));
    ASSERT_TRUE(waitUntil([&] { return toasts().size() == 3; }));
    Q_EMIT controller.notify();
    EXPECT_EQ(toasts().size(), 4) << "an adapter that reports none is the same";
    EXPECT_EQ(tips(), QStringList{"暂无设备"});
}

TEST_F(DeviceBindWidgetTest, AnAdapterThatIsOffAsksForBluetooth) {
    auto transport =
        std::make_shared<testing_support::AdapterStateTransport>(framework::BleAdapterState::off);
    open(scanner(transport));
    Q_EMIT controller.notify();
    EXPECT_EQ(tips(), (QStringList{"请打开蓝牙并授权", "暂无设备"}));
    EXPECT_FALSE(list->isScanning());
    EXPECT_TRUE(toasts().isEmpty());
    transport->setState(framework::BleAdapterState::on);
    EXPECT_EQ(tips(), QStringList{"暂无设备"});
}

TEST_F(DeviceBindWidgetTest, AScanListsBothRingsUnderTheSweep) {
    open(scanner());
    scanBoth();
    EXPECT_TRUE(list->isScanning());
    EXPECT_TRUE(list->sweep()->isVisible());
    EXPECT_TRUE(list->sweep()->isSweeping());
    ASSERT_EQ(list->sweep()->markers().size(), 2);
    EXPECT_EQ(list->sweep()->markers()[0]->pos(), QPoint(120 + 80 - 12, 120 - 12))
        << "the first marker right of the centre";
    EXPECT_EQ(list->seenAddresses().size(), 2);

    const int known = indexOf(SimulatedBleTransport::kKnownRing);
    const int unknown = indexOf(SimulatedBleTransport::kUnknownRing);
    ASSERT_GE(known, 0);
    ASSERT_GE(unknown, 0);
    EXPECT_EQ(texts(list->item(known)),
              (QStringList{"演示戒指 ", SimulatedBleTransport::kKnownRing, "在附近", "演示用户"}));
    EXPECT_EQ(
        texts(list->item(unknown)),
        (QStringList{"RC Ring (新)", SimulatedBleTransport::kUnknownRing, "在附近", "未绑定"}));
    savePicture(list.get(), "device_bind_list.png");

    Q_EMIT controller.notify();
    EXPECT_EQ(toasts(), QStringList{"扫描中，请稍后再试"});
    EXPECT_EQ(list->devices().size(), 2) << "a refused start changes nothing";
}

TEST_F(DeviceBindWidgetTest, SelectionIsByIdentityAndTheConnectedRingCannotBeChosen) {
    open(scanner());
    scanBoth();
    const int unknown = indexOf(SimulatedBleTransport::kUnknownRing);
    QTest::mouseClick(list->item(unknown), Qt::LeftButton);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0].macAddress, SimulatedBleTransport::kUnknownRing);
    EXPECT_EQ(list->selectedIndex(), unknown);

    list->scanner()->stop();  // as the scan's end after 10 s
    EXPECT_FALSE(list->sweep()->isVisible());
    scanBoth();
    EXPECT_EQ(list->selectedIndex(), -1) << "equal records come back, none of them selected";
    QTest::mouseClick(list->item(indexOf(SimulatedBleTransport::kKnownRing)), Qt::LeftButton);
    EXPECT_EQ(chosen.size(), 2);
}

TEST_F(DeviceBindWidgetTest, TheListStaysInPlaceWhenTheScanEndsSoAClickLandsOnTheItem) {
    open(scanner());
    scanBoth();
    savePicture(list.get(), "device_bind_scanning.png");  // settles the layout
    const int unknown = indexOf(SimulatedBleTransport::kUnknownRing);
    const QPoint centre = list->item(unknown)->geometry().center();
    const QPoint at = list->item(unknown)->parentWidget()->mapTo(list.get(), centre);

    list->scanner()->stop();  // as the scan's end after 10 s
    savePicture(list.get(), "device_bind_scan_ended.png");
    EXPECT_FALSE(list->sweep()->isVisible());
    QWidget* under = list->childAt(at);
    while (under && under != list->item(unknown)) under = under->parentWidget();
    ASSERT_EQ(under, list->item(unknown)) << "the item moved away from the pointer";
    QTest::mouseClick(list->childAt(at), Qt::LeftButton, {},
                      list->childAt(at)->mapFrom(list.get(), at));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0].macAddress, SimulatedBleTransport::kUnknownRing);
}

TEST_F(DeviceBindWidgetTest, TheConnectedRingReadsConnectedAndIgnoresTaps) {
    models::DeviceInfo connected = models::DeviceInfo::from(SimulatedBleTransport::kKnownRing, 1);
    hardware::DeviceConfig::currentDevice = connected;
    open(scanner());
    scanBoth();
    QWidget* item = list->item(indexOf(SimulatedBleTransport::kKnownRing));
    EXPECT_TRUE(texts(item).contains("已连接"));
    QTest::mouseClick(item, Qt::LeftButton);
    item->setFocus();
    QTest::keyClick(item, Qt::Key_Return);
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(list->selectedIndex(), -1);

    QWidget* other = list->item(indexOf(SimulatedBleTransport::kUnknownRing));
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Return);
    EXPECT_EQ(chosen.size(), 1) << "Enter chooses the focused item";
}

}  // namespace
