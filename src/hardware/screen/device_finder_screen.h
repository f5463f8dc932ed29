#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "models/devices/device_info.h"

namespace framework {
class BackgroundGlow;
class BleTransport;
class IconTextButton;
}  // namespace framework

namespace models {
class DeviceApi;
}

namespace hardware {

class DeviceBindController;
class DeviceBindWidget;

// The page on which a user picks a nearby wearable ("查找设备"): the device bind list (first scan
// once the page is shown), "重新查找" (unselects and scans again), and for a tapped device
// "连接设备" (after confirming "请确保设备在您附近", pushes "/device/connect" with the extra map
// macAddress, deviceId, deviceName, deviceType on the page's router) and, for one the server
// does not know (id below 1), "注册设备": posts the device through DeviceApi::addDeviceInfo
// (an empty merchant replaced by the signed-in account's), then selects the returned record,
// toasts "注册成功" and scans again. A failed registration is logged and changes nothing.
// Without a transport the list finds no Bluetooth. UI thread.
class DeviceFinderScreen : public QWidget {
    Q_OBJECT
public:
    // `transport` may be null; `merchant` gives the signed-in account's merchant code.
    DeviceFinderScreen(std::shared_ptr<models::DeviceApi> api,
                       std::shared_ptr<framework::BleTransport> transport,
                       std::function<QString()> merchant, QWidget* parent = nullptr);
    ~DeviceFinderScreen() override;

    const std::optional<models::DeviceInfo>& selectedDevice() const { return _selectedDevice; }
    DeviceBindWidget* bindList() const { return _bindList; }
    framework::IconTextButton* rescanButton() const { return _rescan; }
    framework::IconTextButton* connectButton() const { return _connect; }
    framework::IconTextButton* registerButton() const { return _register; }

    // The registration request for `device`, keys in the server's order.
    static QString registrationBody(const models::DeviceInfo& device, const QString& merchant);

Q_SIGNALS:
    // After a registration answered, either way.
    void registrationEnded();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void select(const models::DeviceInfo& device);
    void rescan();
    void askToConnect();
    void connectDevice(const QString& macAddress, qint64 deviceId, const QString& deviceName,
                       qint64 deviceType);
    void registerDevice();
    void rebuild();

    std::shared_ptr<models::DeviceApi> _deviceApi;
    std::function<QString()> _merchant;
    DeviceBindController* _controller;
    std::optional<models::DeviceInfo> _selectedDevice;
    bool _registering = false;
    bool _firstFrameDone = false;

    framework::BackgroundGlow* _glow;
    DeviceBindWidget* _bindList;
    framework::IconTextButton* _rescan;
    framework::IconTextButton* _connect;
    framework::IconTextButton* _register;
};

}  // namespace hardware
