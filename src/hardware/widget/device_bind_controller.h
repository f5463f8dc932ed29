#pragma once

#include <QObject>

namespace hardware {

// The hosting page's way to ask the device bind list for a new scan: every notify() starts
// one. Carries no data. UI thread.
class DeviceBindController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void notify();
};

}  // namespace hardware
