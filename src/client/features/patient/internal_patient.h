#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "client/features/patient/patient_record_list.h"
#include "client/features/patient/patient_services.h"
#include "framework/core/event/event_bus.h"

class QPushButton;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace widgets {
class BindSubjectController;
class DateRangeController;
}  // namespace widgets

namespace client {

// One hospital patient ("/patients/detail"), the hospital store's profile: the tabs "入组" (the
// enrolment panel and "入组 → " with the chosen group), "最近" (the nine record kinds merged and
// ordered by their time texts, latest first) and one tab per record kind, each loaded when it is
// selected and on every refresh, over the window of the app bar's pills "近半年", "近一年" and
// "全部" (hidden on "入组"). Every load carries a number per tab and only the latest reply of a
// tab is applied; the timeline applies all nine lists or none. "详情" loads a record's full text
// into the shown record. Enrolment without a chosen group toasts "请先选择分组" and sends nothing.
// Rebuilds on "recordAction". A failed call leaves the page as it was. Takes the hospital client
// and store and the subject client of `services`. UI thread.
class InternalPatient : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTabCount = 11;
    static const QStringList& tabNames();

    explicit InternalPatient(const PatientServices& services, QWidget* parent = nullptr);
    ~InternalPatient() override;

    // Sorts by time text, greater first, a stable sort.
    static void sortTimeline(PatientRecords& records);
    // The window's start for a pill: now minus 180 or 365 days, or 1900-01-01 00:00 local.
    static QDateTime windowStart(int pill, const QDateTime& now);

    int currentTab() const { return _currentTab; }
    int timeFilterIndex() const { return _timeFilterIndex; }
    qint64 clinicalUserId() const { return _clinicalUserId; }
    std::optional<QDateTime> startDate() const { return _startDate; }
    std::optional<QDateTime> endDate() const { return _endDate; }
    const PatientRecords& timeline() const { return _timeline; }
    // The records of a record tab (2 to 10).
    const PatientRecords& records(int tab) const;
    PatientRecordList* recordList(int tab) const;
    QTabBar* tabBar() const { return _tabs; }
    QWidget* timeFilter() const { return _timeFilter; }
    QPushButton* timeFilterButton(int pill) const;
    QPushButton* bindButton() const { return _bindButton; }
    QWidget* enrolmentPanel() const { return _panel; }
    int rebuildCount() const { return _rebuilds; }

    void selectTab(int tab);
    void selectTimeFilter(int pill);
    void refreshHospitalData();
    void enrol();
    void loadDetail(std::shared_ptr<models::OraTimelineRecord> record);

private:
    QCoro::Task<PatientRecords> fetchTab(int tab);
    void loadTabData(int tab);
    void loadTimelineData();
    void onDateChanged();
    void rebuild();
    void rebuildEnrolment();
    void updateBindButton();

    std::shared_ptr<widgets::HospitalApi> _api;
    std::shared_ptr<models::HospitalStore> _store;
    std::shared_ptr<models::SubjectApi> _subjects;
    widgets::DateRangeController* _dateRange;
    widgets::BindSubjectController* _bindController;
    framework::EventBus::Handle _recordAction = 0;

    int _currentTab = 0;
    int _timeFilterIndex = 0;
    std::optional<QDateTime> _startDate;
    std::optional<QDateTime> _endDate;
    qint64 _clinicalUserId = -1;
    std::array<PatientRecordList*, kTabCount> _lists{};
    PatientRecords _timeline;
    std::array<quint64, kTabCount> _generations{};
    quint64 _userGeneration = 0;
    qint64 _selectedProjectId = -1;
    qint64 _selectedGroupId = -1;
    QString _selectedGroupName;
    int _rebuilds = 0;

    QTabBar* _tabs;
    QStackedWidget* _views;
    QWidget* _timeFilter;
    QList<QPushButton*> _pills;
    QWidget* _enrolment;
    QVBoxLayout* _enrolmentTop;
    QWidget* _panel = nullptr;
    QPushButton* _bindButton;
};

}  // namespace client
