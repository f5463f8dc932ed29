#pragma once

#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <memory>

#include "models/devices/device_info.h"

class QVBoxLayout;

namespace models {
class DeviceApi;
}

namespace widgets {
class UserDeviceHealthy;
}

namespace client {

// One subject account's wearable health: the account's binding history is fetched first, then
// the shared health summary shows the binding-period selector over today's, the last 7 days'
// and the last 14 days' panels in sideways rows. A newer period's data replaces an older load's.
// A failed history request leaves the summary without periods. UI thread.
class SubjectHealthy : public QWidget {
    Q_OBJECT
public:
    SubjectHealthy(qint64 userId, std::shared_ptr<models::DeviceApi> api,
                   QWidget* parent = nullptr);

    // The summary once the history has answered; null before.
    widgets::UserDeviceHealthy* summary() const { return _summary; }

private:
    QCoro::Task<QList<models::DeviceHistory>> initDevices();
    void showSummary(QList<models::DeviceHistory> histories);

    qint64 _userId;
    std::shared_ptr<models::DeviceApi> _api;
    QVBoxLayout* _body;
    widgets::UserDeviceHealthy* _summary = nullptr;
};

}  // namespace client
