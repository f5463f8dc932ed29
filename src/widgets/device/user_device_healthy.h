#pragma once

#include <QList>
#include <QWidget>
#include <memory>

#include "models/devices/device_info.h"

class QVBoxLayout;

namespace models {
class DeviceApi;
struct DeviceMergeData;
}  // namespace models

namespace widgets {

class DeviceHistoryWidget;

// A subject's device-health summary: the binding-period selector (the first of `histories`
// preselected) over the panels of today, the last 7 and the last 14 days, each group in a
// sideways-scrolling row when `horizontal`, else wrapped. With `expand` it fills the height it
// gets and scrolls inside it. Data is loaded only for a user above 0; a spinner shows while it
// loads, and a failed load is logged and leaves the panels empty. UI thread.
class UserDeviceHealthy : public QWidget {
    Q_OBJECT
public:
    UserDeviceHealthy(qint64 userId, bool expand, bool horizontal,
                      QList<models::DeviceHistory> histories,
                      std::shared_ptr<models::DeviceApi> api, QWidget* parent = nullptr);

    bool loading() const { return _loading; }
    // The panels shown now, in order: five for today, five for 7 days, five for 14 days.
    const QList<QWidget*>& panels() const { return _panels; }

private:
    void load(std::optional<qint64> deviceId);
    void showData(const models::DeviceMergeData& data);
    void dropBody();

    qint64 _userId;
    bool _expand;
    bool _horizontal;
    QList<models::DeviceHistory> _histories;
    std::shared_ptr<models::DeviceApi> _api;
    bool _loading = false;
    int _generation = 0;
    QVBoxLayout* _root;
    QWidget* _body = nullptr;
    QList<QWidget*> _panels;
};

}  // namespace widgets
