#include "client/features/subject/subject_overview_state.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QPointer>

#include "client/data/stores/research_store.h"
#include "client/features/subject/exports/health_data_workbook.h"
#include "client/features/subject/exports/task_data_workbook.h"
#include "client/features/subject/exports/workbook_save.h"
#include "client/features/subject/task_status_data_source.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/owner_bound.h"
#include "framework/utils/date_utils.h"
#include "models/api/device_api.h"
#include "models/api/user_api.h"
#include "widgets/date/date_range_controller.h"

namespace client {

namespace {

Q_LOGGING_CATEGORY(lcSubjectOverview, "client.subjectoverview")

struct SubjectNames {
    QString number = QStringLiteral("-");
    QString name = QStringLiteral("-");
};

SubjectNames openSubjectNames(const ResearchStore& research) {
    SubjectNames names;
    const auto& subject = research.userSubject();
    if (subject) {
        names.number = subject->subjectNumStr();
        names.name = subject->name;
    }
    return names;
}

struct DeviceLoad {
    std::optional<models::DeviceInfo> record;
    models::DeviceMergeDetailData detail;
};

// The device record and merged detail of one binding; none when a request failed (logged).
QCoro::Task<std::optional<DeviceLoad>> loadDevice(std::shared_ptr<models::DeviceApi> api,
                                                  qint64 userId, qint64 deviceId, qint64 start,
                                                  qint64 end) {
    try {
        DeviceLoad load;
        load.record = co_await api->queryDeviceInfo(deviceId);
        load.detail = co_await api->queryMergeDetailData(userId, deviceId, start, end);
        co_return load;
    } catch (const std::exception& e) {
        qCWarning(lcSubjectOverview).noquote() << "Device data failed (non-fatal):" << e.what();
        co_return std::nullopt;
    }
}

}  // namespace

struct SubjectOverviewState::DeviceAnswer {
    std::optional<models::DeviceInfo> record;
    std::shared_ptr<const models::DeviceMergeDetailData> detail;
    QList<models::UserMergeStatItem> stats;
    std::shared_ptr<const QList<models::UserMergeTableRow>> rows;
};

SubjectOverviewState::SubjectOverviewState(qint64 userId, qint64 groupId,
                                           std::shared_ptr<models::DeviceApi> devices,
                                           std::shared_ptr<models::UserApi> users,
                                           std::shared_ptr<ResearchStore> research,
                                           std::shared_ptr<framework::FilePicker> files,
                                           QObject* parent)
    : QObject(parent),
      _userId(userId),
      _groupId(groupId),
      _devices(std::move(devices)),
      _users(std::move(users)),
      _research(std::move(research)),
      _files(std::move(files)),
      _deviceRange(new widgets::DateRangeController(7, this)),
      _taskRange(new widgets::DateRangeController(14, this)),
      _detail(std::make_shared<const models::DeviceMergeDetailData>()),
      _rows(std::make_shared<const QList<models::UserMergeTableRow>>()),
      _taskStatuses(std::make_shared<const TaskItems>()),
      _worker(QStringLiteral("subject-overview")) {
    setPeriods();
    connect(_deviceRange, &widgets::DateRangeController::changed, this,
            &SubjectOverviewState::refreshDeviceData);
    connect(_taskRange, &widgets::DateRangeController::changed, this, [this] {
        setPeriods();
        Q_EMIT taskDataChanged();
        refreshTaskData();
    });
    _loadingHandle = framework::Application::on(
        framework::EventType::showLoading,
        [this](const QVariant& running) {
            if (running.typeId() != QMetaType::Bool) return;
            _exportRunning = running.toBool();
            Q_EMIT exportRunningChanged();
        },
        true);
}

SubjectOverviewState::~SubjectOverviewState() {
    framework::Application::off(framework::EventType::showLoading, _loadingHandle);
}

void SubjectOverviewState::setPeriods() {
    _deviceStart = framework::getSomeDayStart(_deviceRange->startDate());
    _deviceEnd = framework::getSomeDayEnd(_deviceRange->endDate());
    _taskStart = framework::getSomeDayStart(_taskRange->startDate());
    _taskEnd = framework::getSomeDayEnd(_taskRange->endDate());
}

void SubjectOverviewState::setDeviceLoading(bool loading) {
    if (_deviceLoading == loading) return;
    _deviceLoading = loading;
    Q_EMIT deviceLoadingChanged();
}

void SubjectOverviewState::initData() {
    if (_userId <= 0) return;
    setDeviceLoading(true);
    const int request = ++_deviceRequest;
    framework::bindTo(
        this,
        [](std::shared_ptr<models::DeviceApi> api,
           qint64 userId) -> QCoro::Task<std::optional<QList<models::DeviceHistory>>> {
            try {
                co_return co_await api->queryDeviceHistory(userId);
            } catch (const std::exception& e) {
                qCWarning(lcSubjectOverview).noquote()
                    << "Device bindings failed (non-fatal):" << e.what();
                co_return std::nullopt;
            }
        }(_devices, _userId),
        [this, request](const std::optional<QList<models::DeviceHistory>>& bindings) {
            if (bindings) {
                _bindings = *bindings;
                Q_EMIT bindingsChanged();
            }
            refreshTaskData();
            if (request == _deviceRequest) setDeviceLoading(false);
        },
        QStringLiteral("queryDeviceHistory"));
}

void SubjectOverviewState::refreshTaskData(bool showToast) {
    if (_userId <= 0) return;
    const int request = ++_taskRequest;
    framework::bindTo(
        this, _users->queryUserTaskStatusByGroup(_taskStart, _taskEnd, _userId, _groupId, 7),
        [this, request](const QList<framework::UserTaskStatus>& statuses) {
            if (request != _taskRequest || statuses.isEmpty()) return;
            auto items = std::make_shared<TaskItems>();
            items->reserve(statuses.size());
            for (framework::UserTaskStatus status : statuses) {
                status.displayColor = taskStatusColor(status);
                items->append(std::make_shared<const framework::UserTaskStatus>(status));
            }
            _taskStatuses = std::move(items);
            Q_EMIT taskDataChanged();
        },
        QStringLiteral("queryUserTaskStatusByGroup"));
    framework::bindTo(
        this, _users->queryUserMergeTask(_userId, _taskStart, _taskEnd, _groupId),
        [this, request, showToast](models::UserTaskMergeData data) {
            if (request != _taskRequest) return;
            data.clean();
            _mergedTasks = std::make_shared<const models::UserTaskMergeData>(std::move(data));
            Q_EMIT taskDataChanged();
            if (showToast) framework::Application::toast(QStringLiteral("已刷新任务数据"));
        },
        QStringLiteral("queryUserMergeTask"));
}

void SubjectOverviewState::selectBinding(const models::DeviceHistory& binding) {
    _selected = binding;
    refreshDeviceData();
}

void SubjectOverviewState::refreshDeviceData() {
    setPeriods();
    _detail = std::make_shared<const models::DeviceMergeDetailData>();
    _stats.clear();
    setDeviceLoading(true);
    Q_EMIT deviceDataChanged();
    const int request = ++_deviceRequest;
    const qint64 start = _deviceStart;
    const qint64 end = _deviceEnd;
    // The table and figures are pure, so they are computed on the worker.
    const auto finish = [this, request, start, end](std::optional<models::DeviceInfo> record,
                                                    models::DeviceMergeDetailData detail) {
        _worker.run(
            this,
            [record = std::move(record), detail = std::move(detail), start,
             end]() -> std::optional<DeviceAnswer> {
                try {
                    DeviceAnswer answer;
                    answer.record = record;
                    answer.stats = models::UserMergeStat::generateStatList(detail).statList;
                    answer.rows = std::make_shared<const QList<models::UserMergeTableRow>>(
                        detail.generateTableData(start, end, {}));
                    answer.detail = std::make_shared<const models::DeviceMergeDetailData>(detail);
                    return answer;
                } catch (const std::exception& e) {
                    qCWarning(lcSubjectOverview).noquote()
                        << "Device table failed (non-fatal):" << e.what();
                    return std::nullopt;
                }
            },
            [this, request](const std::optional<DeviceAnswer>& answer) {
                applyDevice(request, answer);
            });
    };
    if (!_selected || _selected->deviceId < 1 || _userId <= 0) {
        finish(std::nullopt, {});
        return;
    }
    framework::bindTo(
        this, loadDevice(_devices, _userId, _selected->deviceId, start, end),
        [this, request, finish](const std::optional<DeviceLoad>& load) {
            if (request != _deviceRequest) return;
            if (!load) {
                applyDevice(request, std::nullopt);
                return;
            }
            finish(load->record, load->detail);
        },
        QStringLiteral("refreshDeviceData"));
}

void SubjectOverviewState::applyDevice(int request, const std::optional<DeviceAnswer>& answer) {
    if (request != _deviceRequest) return;
    if (answer) {
        if (answer->record) _deviceRecord = answer->record;
        _detail = answer->detail;
        _stats = answer->stats;
        _rows = answer->rows;
        Q_EMIT deviceDataChanged();
    }
    setDeviceLoading(false);
}

void SubjectOverviewState::selectDay(qint64 createTime) {
    framework::bindTo(
        this, _users->queryUserMergeDaily(_userId, createTime, framework::Config::productLine),
        [this, createTime](const models::UserDetailMerge& records) {
            const QString day = QDateTime::fromMSecsSinceEpoch(createTime)
                                    .toString(QStringLiteral("yyyy年MM月dd日"));
            const bool hasData = records.isNotEmpty();
            if (!hasData) framework::Application::toast(day + QStringLiteral(" 暂无数据"));
            Q_EMIT daySelected(records, hasData, day);
        },
        QStringLiteral("queryUserMergeDaily"));
}

void SubjectOverviewState::exportTaskData(QWidget* context, const QStringList& exclude,
                                          const QStringList& include, bool resident) {
    _deviceExport = false;
    framework::Application::emit(framework::EventType::showLoading, true);
    if (!_mergedTasks) {
        framework::Application::toast(QStringLiteral("暂无任务数据"));
        framework::Application::emit(framework::EventType::showLoading, false);
        return;
    }
    if (_mergedTasks->userTaskList.isEmpty()) {
        framework::Application::toast(QStringLiteral("暂无数据可导出"));
        framework::Application::emit(framework::EventType::showLoading, false);
        return;
    }
    const SubjectNames names = openSubjectNames(*_research);
    TaskWorkbookOptions options{exclude, include, resident, names.number, names.name};
    const qint64 start = _taskStart;
    const qint64 end = _taskEnd;
    QPointer<QWidget> host(context);
    _worker.run(
        this,
        [data = _mergedTasks, options]() -> std::optional<QByteArray> {
            try {
                return buildTaskDataWorkbook(*data, options).encode();
            } catch (const std::exception& e) {
                qCWarning(lcSubjectOverview).noquote()
                    << QStringLiteral("导出用户任务数据发生错误 ") + QString::fromUtf8(e.what());
                return std::nullopt;
            }
        },
        [this, host, names, start, end](std::optional<QByteArray> bytes) {
            framework::bindTo(
                this,
                saveWorkbook(host, _files, names.name, names.number, QStringLiteral("任务数据"),
                             std::move(bytes), start, end),
                [] {}, QStringLiteral("saveWorkbook"));
        });
}

void SubjectOverviewState::exportDeviceData(QWidget* context) {
    if (!_detail || _detail->isEmpty() || !_selected) {
        framework::Application::toast(QStringLiteral("无数据可导出"));
        return;
    }
    _deviceExport = true;
    framework::Application::emit(framework::EventType::showLoading, true);
    const SubjectNames names = openSubjectNames(*_research);
    HealthWorkbookOptions options{_selected->deviceName, names.number, names.name};
    const qint64 start = _deviceStart;
    const qint64 end = _deviceEnd;
    QPointer<QWidget> host(context);
    _worker.run(
        this,
        [detail = _detail, options]() -> std::optional<QByteArray> {
            try {
                return buildHealthDataWorkbook(*detail, options);
            } catch (const std::exception& e) {
                qCWarning(lcSubjectOverview).noquote()
                    << QStringLiteral("导出子线程发生错误 ") + QString::fromUtf8(e.what());
                return std::nullopt;
            }
        },
        [this, host, names, start, end](std::optional<QByteArray> bytes) {
            framework::bindTo(
                this,
                saveWorkbook(host, _files, names.name, names.number, QStringLiteral("健康数据"),
                             std::move(bytes), start, end),
                [] {}, QStringLiteral("saveWorkbook"));
        });
}

}  // namespace client
