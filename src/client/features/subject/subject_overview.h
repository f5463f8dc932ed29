#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "client/features/subject/subject_page_services.h"
#include "models/research/merged_results.h"

class QHBoxLayout;
class QVBoxLayout;

namespace framework {
class AuthStore;
class Empty;
}  // namespace framework

namespace models {
class DeviceApi;
}

namespace widgets {
class DeviceGraphicOverview;
class DeviceHistoryWidget;
class UserTaskCalendar;
}  // namespace widgets

namespace client {

class HUserDataHeader;
class OverviewResultList;
class SubjectOverviewState;

// One subject's data dashboard: the smart-monitoring card ("智能监测：" with its range, binding
// selector, "刷新", "信息" and, for administrators, "导出"; the graphic overview and the user
// health overview below) and the task card ("任务数据：" with its range, "刷新" and "导出"; the
// task calendar and the completed results). A day picked in the calendar or with a result's
// "查看" is loaded and handed to `onSelectedMerge` with whether it holds anything and the day
// as "yyyy年MM月dd日". It reads the auth store, the device and user clients, the research
// store (for workbook names) and the file picker of `services`; the first load starts after the
// first frame. What lies below the fold (the health overview, then the task card) is built a
// little at a time in the turns after the page is made, so the first frame comes early:
// taskCalendar() and resultList() are null until then. UI thread.
class SubjectOverviewV2 : public QWidget {
    Q_OBJECT
public:
    using OnSelectedMerge =
        std::function<void(const models::UserDetailMerge&, bool hasData, const QString& day)>;

    SubjectOverviewV2(qint64 userId, qint64 groupId, const SubjectPageServices& services,
                      OnSelectedMerge onSelectedMerge, QWidget* parent = nullptr);

    SubjectOverviewState* state() const { return _state; }
    widgets::DeviceGraphicOverview* graphicOverview() const { return _graphic; }
    widgets::UserTaskCalendar* taskCalendar() const { return _calendar; }
    OverviewResultList* resultList() const { return _results; }

private:
    void buildDeviceCard(QVBoxLayout* cards);
    void buildTaskCard(QVBoxLayout* cards);
    void rebuildDeviceButtons();
    void rebuildTaskButtons();
    void showDeviceData();
    void showTaskData();
    void openDeviceInfo();
    void openExportFilter();

    std::shared_ptr<framework::AuthStore> _auth;
    std::shared_ptr<models::DeviceApi> _devices;
    SubjectOverviewState* _state;
    OnSelectedMerge _onSelectedMerge;
    QWidget* _deviceBody = nullptr;
    QVBoxLayout* _deviceColumn = nullptr;
    QHBoxLayout* _deviceButtons = nullptr;
    QHBoxLayout* _taskButtons = nullptr;
    widgets::DeviceHistoryWidget* _selector = nullptr;
    widgets::DeviceGraphicOverview* _graphic = nullptr;
    widgets::UserTaskCalendar* _calendar = nullptr;
    framework::Empty* _noResults = nullptr;
    HUserDataHeader* _resultHeader = nullptr;
    OverviewResultList* _results = nullptr;
};

}  // namespace client
