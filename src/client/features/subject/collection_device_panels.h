#pragma once

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

#include "client/data/models/biosignal_device_info.h"
#include "framework/core/event/event_bus.h"

class QVBoxLayout;
class QPushButton;

namespace models {
class UserApi;
}

namespace client {

class BiosignalService;
class BiosignalDiscovery;

// What the device panels use.
struct CollectionDevicePanelsServices {
    std::shared_ptr<BiosignalService> biosignal;
    std::shared_ptr<models::UserApi> userApi;
    std::shared_ptr<BiosignalDiscovery> discovery;  // none: the scan finds nothing
    framework::EventBus* bus = nullptr;
    // The subject detail's preview: the start asks for no connected device and no server
    // clock, and starts every connected device the service knows.
    bool preview = false;
};

// The two panels of the live collection view: on the left the devices offered for the session
// (a connect toggle per card, "开始采集"/"停止采集" and "扫描设备"), on the right the sensors of
// the selected device with a live chart for respiration sensors. The states and sensors always
// come from the service, by address. A stop hides the panels through `onViewStatus(false)`.
// The start goes ahead only within 60 s of the server's clock. UI thread.
class CollectionDevicePanels : public QWidget {
    Q_OBJECT

public:
    using Devices = QList<std::shared_ptr<BiosignalDeviceInfo>>;

    CollectionDevicePanels(CollectionDevicePanelsServices services,
                           std::function<void(bool)> onViewStatus, QWidget* parent = nullptr);
    ~CollectionDevicePanels() override;

    static QString stateText(hardware::BiosignalConnState state);
    static QColor stateColor(hardware::BiosignalConnState state);

    const Devices& deviceList() const { return _deviceList; }
    const std::shared_ptr<BiosignalDeviceInfo>& selectedDevice() const { return _selected; }
    QWidget* leftPanel() const { return _left; }
    QWidget* rightPanel() const { return _right; }

    // The card actions: a tap (device information, selection), its close icon, its toggle.
    void selectDevice(const QString& macAddress);
    void clearSelection();
    void removeDevice(const QString& macAddress);
    QCoro::Task<> switchDevice(QString macAddress, bool on);
    // "开始采集" / "停止采集".
    QCoro::Task<> toggleAcquisition();
    // "扫描设备": the ticked devices not listed yet are added on "确定".
    QCoro::Task<> openScanDialog();
    // The scan dialog's "确定" with a selection.
    void addDevices(const Devices& devices);
    void rebuild();

private:
    QCoro::Task<> startWithServerTime();
    QWidget* deviceCard(const std::shared_ptr<BiosignalDeviceInfo>& device);

    CollectionDevicePanelsServices _services;
    std::function<void(bool)> _onViewStatus;
    Devices _deviceList;
    Devices _pendingSelection;
    std::shared_ptr<BiosignalDeviceInfo> _selected;
    QList<framework::EventBus::Handle> _handles;

    QWidget* _left = nullptr;
    QWidget* _right = nullptr;
    QVBoxLayout* _cards = nullptr;
    QVBoxLayout* _sensors = nullptr;
    QPushButton* _acquisition = nullptr;
};

}  // namespace client
