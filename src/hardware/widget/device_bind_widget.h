#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "framework/platform/ble/ble_transport.h"
#include "models/devices/device_info.h"

class QScrollArea;
class QVBoxLayout;

namespace framework {
class Empty;
}

namespace hardware {

class DeviceBindController;
class DeviceScanner;
class RadarSweepView;

// The nearby wearables of the device finder: every notify() of the controller empties the
// list and starts a scan; while it runs a radar sweep with one marker per device shows above
// the list; each found device becomes an item (picture, name with "(新)" for a device the
// server does not know, address, "在附近" or "已连接", its user or "未绑定"). Tapping an item
// that is not the connected device selects it (by identity, so a rescan clears the highlight)
// and calls onSelected. Without Bluetooth (no scanner, or an adapter that reports none) a
// scan start and the first shown frame toast "您的设备不支持蓝牙" and the list shows "暂无设备";
// an adapter that is off shows "请打开蓝牙并授权". A scan start while scanning toasts
// "扫描中，请稍后再试" and changes nothing. UI thread.
class DeviceBindWidget : public QWidget {
    Q_OBJECT
public:
    using Selected = std::function<void(const models::DeviceInfo&)>;

    // `scanner` may be null (no Bluetooth); the widget takes it over.
    DeviceBindWidget(DeviceBindController* controller, Selected onSelected,
                     std::unique_ptr<DeviceScanner> scanner, QWidget* parent = nullptr);
    ~DeviceBindWidget() override;

    QList<models::DeviceInfo> devices() const;
    const QStringList& seenAddresses() const { return _seenAddresses; }
    // The selected device's place in devices(), -1 when none is selected.
    int selectedIndex() const;
    bool isBluetoothSupported() const { return _bluetoothSupported; }
    bool isScanning() const { return _scanning; }
    framework::BleAdapterState adapterState() const { return _adapterState; }
    // The item of devices()[index]; its click selects it.
    QWidget* item(int index) const;
    RadarSweepView* sweep() const { return _sweep; }
    DeviceScanner* scanner() const { return _scanner.get(); }
    framework::Empty* adapterOffTip() const { return _adapterOff; }

    void startScan();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void _initEvent();
    void _initBleListen();
    void _clearData();
    void _stopEvent();
    void addDevice(const models::DeviceInfo& device);
    void tap(const std::shared_ptr<const models::DeviceInfo>& device);
    bool isConnected(const models::DeviceInfo& device) const;
    void rebuild();
    QWidget* buildItem(const std::shared_ptr<const models::DeviceInfo>& device);

    Selected _onSelected;
    std::unique_ptr<DeviceScanner> _scanner;
    QList<std::shared_ptr<const models::DeviceInfo>> _devices;
    QStringList _seenAddresses;
    std::shared_ptr<const models::DeviceInfo> _selected;
    bool _bluetoothSupported = true;
    framework::BleAdapterState _adapterState = framework::BleAdapterState::on;
    bool _scanning = false;
    bool _firstFrameDone = false;

    framework::Empty* _adapterOff;
    RadarSweepView* _sweep;
    QScrollArea* _scroll;
    QVBoxLayout* _column;
    QList<QWidget*> _items;
};

}  // namespace hardware
