#pragma once

#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>

#include "framework/core/event/event_bus.h"
#include "framework/platform/worker_thread.h"
#include "models/devices/device_info.h"
#include "models/devices/dwd_device_records.h"
#include "models/research/merged_results.h"

class QWidget;

namespace framework {
class FilePicker;
}

namespace models {
class DeviceApi;
class UserApi;
}  // namespace models

namespace widgets {
class DateRangeController;
}

namespace client {

class ResearchStore;

// The state of one subject's overview dashboard: the device card's range (7 days at first, at
// most 31), bindings, selected binding, device record, merged minute detail with its figures and
// time table; the task card's range (14 days, at most 120), task statuses and merged task data;
// the export flags. Each period runs from local midnight of the range's first day to the last
// millisecond of its last day. Device and task refreshes carry a request number: only the
// newest one's answers are applied, and device loading always ends with the newest refresh,
// failed or not. The detail's table and figures are computed on a worker. Both workbooks are
// built on the worker too, bracketed by "showLoading", named after the research store's subject
// and saved through saveWorkbook with `files`. Nothing
// is loaded for a user of 0 or below. UI thread.
class SubjectOverviewState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool deviceLoading READ deviceLoading NOTIFY deviceLoadingChanged)
    Q_PROPERTY(bool exportRunning READ exportRunning NOTIFY exportRunningChanged)
public:
    using TaskItems = QList<std::shared_ptr<const framework::UserData>>;

    SubjectOverviewState(qint64 userId, qint64 groupId, std::shared_ptr<models::DeviceApi> devices,
                         std::shared_ptr<models::UserApi> users,
                         std::shared_ptr<ResearchStore> research,
                         std::shared_ptr<framework::FilePicker> files, QObject* parent = nullptr);
    ~SubjectOverviewState() override;

    qint64 userId() const { return _userId; }
    widgets::DateRangeController* deviceRange() const { return _deviceRange; }
    widgets::DateRangeController* taskRange() const { return _taskRange; }
    qint64 devicePeriodStart() const { return _deviceStart; }
    qint64 devicePeriodEnd() const { return _deviceEnd; }
    qint64 taskPeriodStart() const { return _taskStart; }
    qint64 taskPeriodEnd() const { return _taskEnd; }

    const QList<models::DeviceHistory>& bindings() const { return _bindings; }
    const std::optional<models::DeviceHistory>& selectedBinding() const { return _selected; }
    const std::optional<models::DeviceInfo>& deviceRecord() const { return _deviceRecord; }
    const std::shared_ptr<const models::DeviceMergeDetailData>& mergedDetail() const {
        return _detail;
    }
    const QList<models::UserMergeStatItem>& statistics() const { return _stats; }
    const std::shared_ptr<const QList<models::UserMergeTableRow>>& tableRows() const {
        return _rows;
    }
    const std::shared_ptr<const TaskItems>& taskStatuses() const { return _taskStatuses; }
    const std::shared_ptr<const models::UserTaskMergeData>& mergedTaskData() const {
        return _mergedTasks;
    }
    bool deviceLoading() const { return _deviceLoading; }
    bool exportRunning() const { return _exportRunning; }
    bool deviceExport() const { return _deviceExport; }

    // Loads the bindings, then starts the first task refresh.
    void initData();
    void refreshTaskData(bool showToast = false);
    void refreshDeviceData();
    void selectBinding(const models::DeviceHistory& binding);
    // Loads the merged records of the day of `createTime` and reports them through daySelected
    // (after the toast "<day> 暂无数据" when there are none).
    void selectDay(qint64 createTime);

    // The two exports; `context` hosts the save dialog.
    void exportTaskData(QWidget* context, const QStringList& exclude, const QStringList& include,
                        bool resident);
    void exportDeviceData(QWidget* context);

Q_SIGNALS:
    void bindingsChanged();
    void deviceDataChanged();
    void taskDataChanged();
    void deviceLoadingChanged();
    void exportRunningChanged();
    void daySelected(const models::UserDetailMerge& records, bool hasData, const QString& day);

private:
    struct DeviceAnswer;
    void setDeviceLoading(bool loading);
    void applyDevice(int request, const std::optional<DeviceAnswer>& answer);
    void setPeriods();

    qint64 _userId;
    qint64 _groupId;
    std::shared_ptr<models::DeviceApi> _devices;
    std::shared_ptr<models::UserApi> _users;
    std::shared_ptr<ResearchStore> _research;
    std::shared_ptr<framework::FilePicker> _files;
    widgets::DateRangeController* _deviceRange;
    widgets::DateRangeController* _taskRange;
    qint64 _deviceStart = 0;
    qint64 _deviceEnd = 0;
    qint64 _taskStart = 0;
    qint64 _taskEnd = 0;
    QList<models::DeviceHistory> _bindings;
    std::optional<models::DeviceHistory> _selected;
    std::optional<models::DeviceInfo> _deviceRecord;
    std::shared_ptr<const models::DeviceMergeDetailData> _detail;
    QList<models::UserMergeStatItem> _stats;
    std::shared_ptr<const QList<models::UserMergeTableRow>> _rows;
    std::shared_ptr<const TaskItems> _taskStatuses;
    std::shared_ptr<const models::UserTaskMergeData> _mergedTasks;
    bool _deviceLoading = false;
    bool _exportRunning = false;
    bool _deviceExport = true;
    int _deviceRequest = 0;
    int _taskRequest = 0;
    framework::EventBus::Handle _loadingHandle{};
    framework::WorkerThread _worker;
};

}  // namespace client
