#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

#include "client/data/models/subject_data_details.h"
#include "client/features/subject/data_entry_route.h"
#include "client/features/subject/subject_page_services.h"
#include "models/hospital/torvanel/ora_outpatient_record.h"
#include "models/hospital/torvanel/ora_patient_admission.h"
#include "models/hospital/torvanel/ora_patient_diagnosis.h"
#include "models/hospital/torvanel/ora_patient_discharge.h"
#include "models/hospital/torvanel/ora_patient_exam.h"
#include "models/hospital/torvanel/ora_patient_order.h"
#include "models/hospital/torvanel/ora_patient_process.h"
#include "models/hospital/torvanel/ora_patient_test.h"
#include "models/hospital/torvanel/ora_patient_visit.h"
#include "models/research/research_group.h"
#include "models/research/user_subject.h"
#include "models/user/user_quiz.h"

class QButtonGroup;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QTabBar;

namespace framework {
class KeyedCards;
class VirtualMasonryGrid;
}  // namespace framework
namespace widgets {
class DateRangeController;
}

namespace client {

class HospitalRecordTab;
class IssuedTasksBlock;
class NavEntryView;
class SubjectEntries;

// What the internal subject page knows of its subject: the ids captured when it opened and the
// hospital record lists of its tabs; the entry tabs keep their own.
struct InternalSubjectState {
    static constexpr int kFirstHospitalTab = 4;
    static constexpr int kHospitalTabCount = 9;

    int currentTab = 0;
    qint64 userId = -1;
    qint64 subjectId = -1;
    qint64 groupId = -1;
    qint64 clinicalId = -1;
    // The subject's numbers for the hospital queries: subjectNo, else subjectNum; subjectIndex.
    QString patIdNo;
    QString patIndex;
    // The subject's group, looked up once the page is shown; unset when the store lacks it.
    std::optional<models::ResearchGroup> group;
    bool inSubjectMode = false;
    // The subject's results, summaries and reports by day, for the assessment data tab.
    std::optional<SubjectDataDetails> dataDetails;
    QList<models::OraPatientVisit> visits;
    QList<models::OraPatientDiagnosis> diagnoses;
    QList<models::OraPatientOrder> orders;
    QList<models::OraOutPatientRecord> outpatientRecords;
    QList<models::OraPatientAdmission> admissions;
    QList<models::OraPatientDischarge> discharges;
    QList<models::OraPatientProcess> processes;
    QList<models::OraPatientExam> exams;
    QList<models::OraPatientTest> tests;
    // 0 "近半年", 1 "近一年", 2 "全部".
    int timeFilterIndex = 0;
    // The number of each hospital tab's last query; an older reply is dropped.
    std::array<quint64, kHospitalTabCount> hospitalRequests{};
};

// The subject detail page of the internal environment, on the research store's current subject:
// the title with "我的被试" or "他人被试" (outside open projects), the time filter on the hospital
// tabs, "被试模式", "刷新", and the tab bar over the tabs' views: "基本" (the profile detail of
// `services`, else the subject's card), the examiner and subject navigation trees by follow-up
// phase with the issued tasks, the assessment data by day, and the nine hospital record tabs.
// The tab the page opens on loads after the first frame; every tab choice and "刷新" load the
// selected tab again. Each hospital tab drops a reply older than its last query; the hospital
// store's profile is replaced only while the page's subject is still the current one. Actions
// that run or issue questionnaires refuse without the quiz permission ("您没有权限进行测验");
// refusals of the server are toasted with its message. Subject mode shows only the subject's
// own entries. It takes what it and its tabs read in `services` (the language store chooses the
// research edition once). UI thread.
class InternalSubject : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTabCount = 13;

    // Opens on initialTab(tabIndex, …) once that tab is shown, else on "基本".
    // `isSubjectMode` opens the page in subject mode.
    InternalSubject(int tabIndex, SubjectPageServices services, bool isSubjectMode = false,
                    QWidget* parent = nullptr);

    // The tab a route number opens: "基本" in the research edition, else the number minus 1,
    // held within the tabs.
    static int initialTab(int tabIndex, bool researchEdition);

    // Open projects let everyone run questionnaires; else the subject's researcher or assistant.
    bool allowQuiz() const;

    int currentTab() const { return _state.currentTab; }
    QTabBar* tabBar() const { return _tabs; }
    // Null in open projects.
    QLabel* ownerTag() const { return _ownerTag; }
    QWidget* basicTab() const;
    // The edit popup of the basic tab; without the quiz permission the toast "您没有权限进行测验".
    void showEditPopup();

    const InternalSubjectState& state() const { return _state; }
    // Loads what the selected tab shows, and the hospital records of tab `index` (4 to 12).
    void loadTabData(int index);
    // The view of hospital tab `index` (4 to 12).
    HospitalRecordTab* hospitalTab(int index) const;
    // The pill group "近半年", "近一年", "全部"; shown while a hospital tab is selected.
    QWidget* timeFilter() const { return _timeFilter; }
    widgets::DateRangeController* dateRange() const { return _dateRange; }
    void setTimeFilter(int index);

    // The assessment data tab: loads without a group nothing.
    void refreshSubjectData();
    // One row per day of results, keyed "day:<i>", or the "暂无数据" row, "empty".
    framework::VirtualMasonryGrid* dataView() const { return _dataView; }
    void showQuizDetailDialog(const models::UserQuiz& quiz);
    // The examiner and subject trees with the issued tasks, phased; their actions refuse
    // without the quiz permission ("您没有权限进行测验").
    SubjectEntries* entries() const { return _entries; }

    // Subject mode: the kiosk of the subject's own entries, saved for restarts and left only
    // with the account's password, which the server checks.
    void enterSubjectMode();
    void showPasswordDialog();
    bool inSubjectMode() const { return _state.inSubjectMode; }
    QWidget* subjectModeView() const;
    QLabel* subjectModeTitle() const { return _kioskTitle; }
    NavEntryView* subjectModeEntries() const { return _kioskView; }
    IssuedTasksBlock* subjectModeTasks() const { return _kioskTasks; }

private:
    void loadPatientProfile();
    QWidget* buildSubjectModeView();
    void checkSubjectMode();
    void showSubjectMode(bool shown);
    void exitSubjectMode();
    QWidget* buildTimeFilter();
    void buildHospitalTabs();
    void queryHospitalTab(int index);
    void showHospitalDetail(int index, int record);
    template <class Record>
    void showHospitalList(int index, const QList<Record>& records);
    void rebuildSubjectMode();
    void buildDataNavList();
    QWidget* dataDayRow(qsizetype day);
    // The data entry of a result or summary of the assessment data tab.
    DataEntryRoute resultRoute(qint64 flowType, qint64 jsonId, qint64 nodeId,
                               qint64 revertId) const;
    void openReport(const models::UserReport& report);

    SubjectPageServices _services;
    models::UserSubject _subject;
    InternalSubjectState _state;
    QLabel* _ownerTag = nullptr;
    QWidget* _timeFilter = nullptr;
    QButtonGroup* _timeFilterItems = nullptr;
    QTabBar* _tabs;
    QStackedWidget* _views;
    QStackedWidget* _modes;
    QScrollArea* _basic;
    widgets::DateRangeController* _dateRange;
    std::array<HospitalRecordTab*, InternalSubjectState::kHospitalTabCount> _hospitalTabs{};
    SubjectEntries* _entries;
    framework::VirtualMasonryGrid* _dataView = nullptr;
    framework::KeyedCards* _dataDays = nullptr;
    quint64 _dataRevision = 0;
    // The issued tasks of the subject mode view, without its task actions.
    IssuedTasksBlock* _kioskTasks = nullptr;
    QLabel* _kioskTitle = nullptr;
    QStackedWidget* _kioskBody = nullptr;
    NavEntryView* _kioskView = nullptr;
};

}  // namespace client
