#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "client/data/models/biosignal_device_info.h"

class QVBoxLayout;
class QStackedLayout;
class QLabel;
class QScrollArea;

namespace framework {
class EventBus;
}

namespace client {

class BiosignalDiscovery;

// The list of nearby biosignal devices inside the "扫描设备" dialog: one row per found device
// with its name, address and a tick box. Every change of the ticks hands the whole ticked list
// to `onSelect`; the view connects nothing. With a discovery source the list, the scanning
// spinner and the adapter notice follow it; without one the toast "您的设备不支持蓝牙" says so
// and the rescan notice "点我重新扫描" stays. A running scan is stopped when the view goes.
// Created with a parent, it is at least a third of the parent window's height. UI thread.
class DeviceScanWidget : public QWidget {
    Q_OBJECT

public:
    using Devices = QList<std::shared_ptr<BiosignalDeviceInfo>>;
    using Selection = std::function<void(const Devices&)>;

    DeviceScanWidget(Selection onSelect, std::shared_ptr<BiosignalDiscovery> discovery,
                     framework::EventBus* bus, QWidget* parent = nullptr);
    ~DeviceScanWidget() override;

    const Devices& found() const { return _found; }
    const Devices& ticked() const { return _ticked; }
    bool isScanning() const;
    bool isBluetoothSupported() const { return _supported; }
    // The notice under the list when nothing is found ("正在扫描设备", "点我重新扫描"), or the
    // adapter notice; empty while rows show.
    QString noticeText() const;

    // A tap on the notice: scans again unless a scan runs.
    void rescan();
    // A tap on a device's row or tick box: flips its membership in the ticked list.
    void toggle(const QString& macAddress);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start();
    void takeFound();
    void rebuild();

    Selection _onSelect;
    std::shared_ptr<BiosignalDiscovery> _discovery;
    framework::EventBus* _bus;
    Devices _found;
    Devices _ticked;
    bool _supported = true;

    QWidget* _spinner = nullptr;
    QLabel* _notice = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _rows = nullptr;
    QVBoxLayout* _rowColumn = nullptr;
    QPointer<QWidget> _lastBox;  // the tick box of the last row, where new rows join the Tab order
};

}  // namespace client
