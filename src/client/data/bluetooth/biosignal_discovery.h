#pragma once

#include <QList>
#include <QObject>
#include <memory>

#include "client/data/models/biosignal_device_info.h"

namespace client {

// A source of nearby biosignal devices for the scan view: whether a scan runs, whether the
// adapter is on, and the devices found so far (each address once, in the order found).
// changed() follows every change of the three. UI thread.
class BiosignalDiscovery : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool isScanning() const = 0;
    virtual bool isAdapterOn() const = 0;
    virtual QList<std::shared_ptr<BiosignalDeviceInfo>> foundDevices() const = 0;
    // Starts a scan unless one runs; the found list is kept.
    virtual void startScan() = 0;
    virtual void stopScan() = 0;

Q_SIGNALS:
    void changed();
};

}  // namespace client
