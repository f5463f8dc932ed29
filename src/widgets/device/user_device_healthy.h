#pragma once

#include <QDateTime>
#include <QList>
#include <QWidget>

class QTimer;
class QVBoxLayout;
#include <functional>
#include <memory>
#include <optional>

#include "models/devices/device_info.h"
#include "widgets/snapshot/device_health_page_factory.h"

namespace models {
class DeviceApi;
struct DeviceMergeData;
}  // namespace models

namespace widgets {

class DeviceHistoryWidget;

// A user's wearable health in three rows of five panels (sleep, steps, heart rate, SpO2,
// stress): today, the 7 days and the 14 days before it up to the end of today, all filled from
// one merged-data request for the chosen binding. "Today" is the day the view was created. The
// binding selector sits at the end of the "今天" line and stays mounted; the rows are made a
// panel per event-loop turn after the view, so no turn holds the UI long, and a panel made after
// a reply shows it. After the first frame the first of `devices` is loaded, and every binding
// the selector reports (its last one once it has its list) loads again. Only the newest
// request's reply is applied; a failed one is logged and leaves the panels as they were. The
// body stays on screen while a request runs. With `scrollable` the body scrolls in the height
// the view gets; `horizontal` puts each row on one sideways-scrolling line, else the row wraps.
// Nothing is requested for a user of 0 or below. UI thread.
class UserDeviceHealthy : public QWidget {
    Q_OBJECT
public:
    UserDeviceHealthy(qint64 userId, bool scrollable, bool horizontal,
                      QList<models::DeviceHistory> devices, std::shared_ptr<models::DeviceApi> api,
                      QWidget* parent = nullptr);

    // The panels made so far, in order: five for today, five for 7 days, five for 14 days.
    const QList<QWidget*>& panels() const { return _panels; }
    DeviceHistoryWidget* selector() const { return _selector; }
    const std::optional<models::DeviceHistory>& selected() const { return _selected; }
    // Requests sent so far; the reply of the last one is the only one applied.
    int requestCount() const { return _generation; }

    using Applier = std::function<void(const models::DeviceMergeData&)>;
    // Makes one panel into `host` and sets `apply` to the step that fills it from a reply.
    using PanelMaker = std::function<QWidget*(QWidget* host, Applier& apply)>;

private:
    struct Bounds {
        qint64 todayStart;
        qint64 todayEnd;
        qint64 weekStart;
        qint64 fortnightStart;
    };

    // Lays out the "今天" line now and plans the rest as steps.
    void planBody(QWidget* body);
    void planRow(QWidget* body, QVBoxLayout* column, QList<PanelMaker> makers);
    // Runs the next step; `_builder` runs one a turn.
    void buildNext();
    void initData();
    void showData(const models::DeviceMergeData& data);

    qint64 _userId;
    bool _horizontal;
    QList<models::DeviceHistory> _devices;
    std::shared_ptr<models::DeviceApi> _api;
    QDateTime _now;
    Bounds _bounds;
    std::optional<models::DeviceHistory> _selected;
    int _generation = 0;
    DeviceHistoryWidget* _selector = nullptr;
    QList<QWidget*> _panels;
    QList<Applier> _appliers;
    std::shared_ptr<const models::DeviceMergeData> _data;  // the reply shown
    QList<std::function<void()>> _steps;
    qsizetype _nextStep = 0;
    QTimer* _builder = nullptr;
};

// Gives the research snapshot its device tab: a UserDeviceHealthy whose rows wrap.
class UserDeviceHealthyPageFactory : public DeviceHealthPageFactory {
public:
    explicit UserDeviceHealthyPageFactory(std::shared_ptr<models::DeviceApi> api)
        : _api(std::move(api)) {}
    QWidget* create(qint64 userId, bool expand, QList<models::DeviceHistory> devices,
                    QWidget* parent) override {
        return new UserDeviceHealthy(userId, expand, false, std::move(devices), _api, parent);
    }

private:
    std::shared_ptr<models::DeviceApi> _api;
};

}  // namespace widgets
