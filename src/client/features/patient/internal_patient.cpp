#include "client/features/patient/internal_patient.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "client/features/common/settled.h"
#include "client/features/patient/internal_profile_row.h"
#include "framework/config/application.h"
#include "framework/core/clock.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/await_all.h"
#include "framework/platform/owner_bound.h"
#include "framework/screen/background/background_glow.h"
#include "framework/widgets/back_arrow_button.h"
#include "framework/widgets/buttons.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/screen_furniture.h"
#include "framework/widgets/time_ago_widget.h"
#include "models/api/subject_api.h"
#include "models/stores/hospital_store.h"
#include "widgets/api/hospital_api.h"
#include "widgets/common/bind_subject_controller.h"
#include "widgets/common/bind_subject_panel.h"
#include "widgets/date/date_range_controller.h"

namespace client {

namespace {

constexpr int kEnrolTab = 0;
constexpr int kTimelineTab = 1;
constexpr int kFirstRecordTab = 2;

template <class T>
QCoro::Task<PatientRecords> asRecords(QCoro::Task<QList<T>> task) {
    QList<T> list = co_await std::move(task);
    PatientRecords out;
    out.reserve(list.size());
    for (T& record : list) out.append(std::make_shared<T>(std::move(record)));
    co_return out;
}

QCoro::Task<> ready() { co_return; }

}  // namespace

const QStringList& InternalPatient::tabNames() {
    static const QStringList names{
        QStringLiteral("入组"), QStringLiteral("最近"), QStringLiteral("就诊"),
        QStringLiteral("诊断"), QStringLiteral("医嘱"), QStringLiteral("门诊"),
        QStringLiteral("住院"), QStringLiteral("出院"), QStringLiteral("病程"),
        QStringLiteral("检查"), QStringLiteral("检验")};
    return names;
}

void InternalPatient::sortTimeline(PatientRecords& records) {
    std::stable_sort(records.begin(), records.end(),
                     [](const auto& a, const auto& b) { return a->time() > b->time(); });
}

QDateTime InternalPatient::windowStart(int pill, const QDateTime& now) {
    if (pill == 0) return now.addSecs(-15552000);
    if (pill == 1) return now.addSecs(-31536000);
    return QDateTime(QDate(1900, 1, 1), QTime(0, 0));
}

InternalPatient::InternalPatient(const PatientServices& services, QWidget* parent)
    : QWidget(parent),
      _api(services.api),
      _store(services.store),
      _subjects(services.subjects),
      _dateRange(new widgets::DateRangeController(7, this)),
      _bindController(new widgets::BindSubjectController(this)),
      _tabs(new QTabBar(this)),
      _views(new QStackedWidget(this)),
      _timeFilter(new QWidget(this)),
      _enrolment(new QWidget(this)),
      _enrolmentTop(new QVBoxLayout),
      _bindButton(
          new framework::TextElevatedButton(QStringLiteral("入组 → "), [this] { enrol(); })) {
    framework::TimeAgoWidget::registerMessages();
    _recordAction = framework::Application::on(
        framework::EventType::recordAction, [this](const QVariant&) { rebuild(); }, true);

    auto* glow = new framework::BackgroundGlow(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(glow);
    auto* page = new QVBoxLayout(glow);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new framework::BackArrowButton(glow));
    auto* title = new QLabel(QStringLiteral("患者详情"), this);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    bar->addWidget(title);
    bar->addStretch(1);
    _timeFilter->setObjectName(QStringLiteral("timeFilter"));
    _timeFilter->setStyleSheet(QStringLiteral(
        "#timeFilter { background: #eeeeee; border-radius: 16px; }"
        "#timeFilter QPushButton { border: none; border-radius: 14px; padding: 4px 12px; "
        "color: black; background: transparent; }"
        "#timeFilter QPushButton:checked { background: #438AFF; color: white; font-weight: bold; "
        "}"));
    _timeFilter->setAttribute(Qt::WA_StyledBackground);
    auto* pills = new QHBoxLayout(_timeFilter);
    pills->setContentsMargins(2, 2, 2, 2);
    const QStringList pillNames{QStringLiteral("近半年"), QStringLiteral("近一年"),
                                QStringLiteral("全部")};
    for (int i = 0; i < pillNames.size(); ++i) {
        auto* pill = new QPushButton(pillNames[i], _timeFilter);
        pill->setCheckable(true);
        pill->setChecked(i == 0);
        connect(pill, &QPushButton::clicked, this, [this, i] { selectTimeFilter(i); });
        pills->addWidget(pill);
        _pills.append(pill);
    }
    _timeFilter->hide();
    bar->addWidget(_timeFilter);
    bar->addWidget(new InternalProfileRow(_store, this));
    auto* refresh = new framework::IconTextButton([this] { refreshHospitalData(); },
                                                  QStringLiteral("refresh"), QStringLiteral("刷新"),
                                                  {.mainAxisSize = framework::MainAxisSize::min});
    refresh->setObjectName(QStringLiteral("refresh"));
    bar->addWidget(refresh);
    page->addLayout(bar);

    auto* centre = new QWidget(glow);
    centre->setMaximumWidth(1100);
    auto* column = new QVBoxLayout(centre);
    column->setContentsMargins(0, 0, 0, 0);
    for (const QString& name : tabNames()) _tabs->addTab(name);
    _tabs->setExpanding(false);
    column->addWidget(_tabs, 0, Qt::AlignHCenter);
    column->addWidget(_views, 1);
    // The tabs stand centred, at most 1100 wide.
    auto* middle = new QHBoxLayout;
    middle->addStretch(0);
    middle->addWidget(centre, 1);
    middle->addStretch(0);
    page->addLayout(middle, 1);

    auto* enrolLayout = new QVBoxLayout(_enrolment);
    enrolLayout->addLayout(_enrolmentTop, 1);
    auto* divider = new QFrame(_enrolment);
    divider->setFrameShape(QFrame::HLine);
    enrolLayout->addWidget(divider);
    _bindButton->setObjectName(QStringLiteral("bind"));
    enrolLayout->addWidget(_bindButton, 0, Qt::AlignHCenter);
    _views->addWidget(_enrolment);

    const QStringList empties{QStringLiteral("暂无数据"), QStringLiteral("暂无就诊"),
                              QStringLiteral("暂无诊断"), QStringLiteral("暂无医嘱"),
                              QStringLiteral("暂无门诊"), QStringLiteral("暂未住院"),
                              QStringLiteral("暂无出院"), QStringLiteral("暂无病程"),
                              QStringLiteral("暂无检查"), QStringLiteral("暂无检验")};
    const auto onDetail = [this](std::shared_ptr<models::OraTimelineRecord> record) {
        loadDetail(std::move(record));
    };
    for (int tab = kTimelineTab; tab < kTabCount; ++tab) {
        const bool flow = tab >= 2 && tab <= 4;
        const RecordPlace place = tab == kTimelineTab ? RecordPlace::Timeline : RecordPlace::Tab;
        const int spacing = tab == kTimelineTab ? 10 : 4;
        _lists[tab] = new PatientRecordList(empties[tab - 1], place, flow ? 500 : 0, spacing,
                                            onDetail, _views);
        _views->addWidget(_lists[tab]);
    }
    connect(_tabs, &QTabBar::currentChanged, this, [this](int tab) { selectTab(tab); });
    rebuildEnrolment();

    QTimer::singleShot(0, this, [this] {
        const QDateTime now = framework::Clock::now();
        _dateRange->setDate(windowStart(0, now), now);
        _startDate = _dateRange->startDate();
        _endDate = _dateRange->endDate();
        connect(_dateRange, &widgets::DateRangeController::changed, this,
                [this] { onDateChanged(); });
        refreshHospitalData();
    });
}

InternalPatient::~InternalPatient() {
    framework::Application::off(framework::EventType::recordAction, _recordAction);
}

const PatientRecords& InternalPatient::records(int tab) const {
    static const PatientRecords none;
    return tab >= kFirstRecordTab && tab < kTabCount ? _lists[tab]->records() : none;
}

PatientRecordList* InternalPatient::recordList(int tab) const {
    return tab >= kTimelineTab && tab < kTabCount ? _lists[tab] : nullptr;
}

QPushButton* InternalPatient::timeFilterButton(int pill) const { return _pills.value(pill); }

void InternalPatient::selectTab(int tab) {
    if (tab < 0 || tab >= kTabCount) return;
    _currentTab = tab;
    if (_tabs->currentIndex() != tab) {
        const QSignalBlocker block(_tabs);
        _tabs->setCurrentIndex(tab);
    }
    _views->setCurrentIndex(tab);
    _timeFilter->setVisible(tab != kEnrolTab);
    loadTabData(tab);
}

void InternalPatient::selectTimeFilter(int pill) {
    _timeFilterIndex = pill;
    for (int i = 0; i < _pills.size(); ++i) _pills[i]->setChecked(i == pill);
    const QDateTime now = framework::Clock::now();
    _dateRange->setDate(windowStart(pill, now), now);
}

void InternalPatient::onDateChanged() {
    _startDate = _dateRange->startDate();
    _endDate = _dateRange->endDate();
    rebuild();
    refreshHospitalData();
}

void InternalPatient::refreshHospitalData() {
    const auto& profile = _store->oraPatientProfile();
    if (!profile) return;
    const quint64 generation = ++_userGeneration;
    framework::bindTo(
        this,
        _api->switchCreateUserProfile(profile->patIdNo, profile->patientNo.value_or(QString())),
        [this, generation](const models::UserProfile& user) {
            if (generation != _userGeneration) return;
            _clinicalUserId = user.id;
            rebuildEnrolment();
        },
        QStringLiteral("Clinical user"));
    loadTabData(_currentTab);
}

QCoro::Task<PatientRecords> InternalPatient::fetchTab(int tab) {
    const auto& profile = _store->oraPatientProfile();
    const QString patIdNo = profile ? profile->patIdNo : QString();
    const QString patIndex = profile ? profile->patientNo.value_or(QString()) : QString();
    std::optional<qint64> start;
    std::optional<qint64> end;
    if (_startDate) start = _startDate->toMSecsSinceEpoch();
    if (_endDate) end = _endDate->toMSecsSinceEpoch();
    switch (tab) {
        case 2:
            return asRecords(_api->queryOraPatientVisitsSimple(patIdNo, patIndex, start, end));
        case 3:
            return asRecords(_api->queryOraPatientDiagnosesSimple(patIdNo, patIndex, start, end));
        case 4:
            return asRecords(_api->queryOraPatientOrdersSimple(patIdNo, patIndex, start, end));
        case 5:
            return asRecords(_api->queryOraOutPatientRecordsSimple(patIdNo, patIndex, start, end));
        case 6:
            return asRecords(_api->queryOraPatientAdmissionsSimple(patIdNo, patIndex, start, end));
        case 7:
            return asRecords(_api->queryOraPatientDischargesSimple(patIdNo, patIndex, start, end));
        case 8:
            return asRecords(_api->queryOraPatientProcessesSimple(patIdNo, patIndex, start, end));
        case 9:
            return asRecords(_api->queryOraPatientExamsSimple(patIdNo, patIndex, start, end));
        default:
            return asRecords(_api->queryOraPatientTestsSimple(patIdNo, patIndex, start, end));
    }
}

void InternalPatient::loadTabData(int tab) {
    if (tab == kEnrolTab || !_store->oraPatientProfile()) return;
    if (tab == kTimelineTab) {
        loadTimelineData();
        return;
    }
    const quint64 generation = ++_generations[tab];
    framework::bindTo(
        this, fetchTab(tab),
        [this, tab, generation](PatientRecords records) {
            if (generation != _generations[tab]) return;
            _lists[tab]->setRecords(std::move(records));
        },
        QStringLiteral("Patient records"));
}

void InternalPatient::loadTimelineData() {
    const quint64 generation = ++_generations[kTimelineTab];
    std::vector<QCoro::Task<PatientRecords>> calls;
    for (int tab = kFirstRecordTab; tab < kTabCount; ++tab) calls.push_back(fetchTab(tab));
    framework::bindTo(
        this, framework::awaitAll(std::move(calls)),
        [this, generation](QList<PatientRecords> lists) {
            if (generation != _generations[kTimelineTab]) return;
            PatientRecords merged;
            for (int i = 0; i < lists.size(); ++i) {
                merged.append(lists[i]);
                _lists[kFirstRecordTab + i]->setRecords(std::move(lists[i]));
            }
            sortTimeline(merged);
            _timeline = merged;
            _lists[kTimelineTab]->setRecords(std::move(merged));
        },
        QStringLiteral("Patient timeline"));
}

void InternalPatient::loadDetail(std::shared_ptr<models::OraTimelineRecord> record) {
    const auto shown = [this] {
        for (PatientRecordList* list : _lists) {
            if (list) list->refresh();
        }
    };
    const QString what = QStringLiteral("Record detail");
    if (auto r = std::dynamic_pointer_cast<models::OraOutPatientRecord>(record)) {
        framework::bindTo(
            this, _api->queryOutPatientRecord(r->id),
            [r, shown](const models::OraOutPatientRecord& full) {
                r->copyFrom(full);
                shown();
            },
            what);
    } else if (auto r = std::dynamic_pointer_cast<models::OraPatientAdmission>(record)) {
        framework::bindTo(
            this, _api->queryOraPatientAdmission(r->id),
            [r, shown](const models::OraPatientAdmission& full) {
                r->copyFrom(full);
                shown();
            },
            what);
    } else if (auto r = std::dynamic_pointer_cast<models::OraPatientDischarge>(record)) {
        framework::bindTo(
            this, _api->queryOraPatientDischarge(r->id),
            [r, shown](const models::OraPatientDischarge& full) {
                r->copyFrom(full);
                shown();
            },
            what);
    } else if (auto r = std::dynamic_pointer_cast<models::OraPatientProcess>(record)) {
        framework::bindTo(
            this, _api->queryOraPatientProcess(r->id),
            [r, shown](const models::OraPatientProcess& full) {
                r->copyFrom(full);
                shown();
            },
            what);
    } else if (auto r = std::dynamic_pointer_cast<models::OraPatientTest>(record)) {
        framework::bindTo(
            this, _api->queryOraPatientTestDetail(r->testId.value_or(QStringLiteral("-1"))),
            [r, shown](const QString& text) {
                r->testDetail = text;
                shown();
            },
            what);
    }
}

void InternalPatient::rebuild() {
    ++_rebuilds;
    for (PatientRecordList* list : _lists) {
        if (list) list->refresh();
    }
    updateBindButton();
}

void InternalPatient::rebuildEnrolment() {
    const qint64 shownId = _panel ? _panel->property("clinicalId").toLongLong() : -2;
    if (shownId == _clinicalUserId && (_panel || _clinicalUserId < 0)) return;
    while (QLayoutItem* item = _enrolmentTop->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    _panel = nullptr;
    if (_clinicalUserId < 0) {
        _enrolmentTop->addWidget(new framework::Empty(QStringLiteral("暂无数据")));
    } else {
        _panel = new widgets::BindSubjectPanel(
            _subjects, _clinicalUserId, 250,
            [this](qint64 projectId, qint64 groupId, QString groupName, qint64, QString) {
                _selectedProjectId = projectId;
                _selectedGroupId = groupId;
                _selectedGroupName = std::move(groupName);
                updateBindButton();
                return ready();
            },
            _bindController);
        _panel->setProperty("clinicalId", _clinicalUserId);
        _enrolmentTop->addWidget(_panel);
    }
    updateBindButton();
}

void InternalPatient::updateBindButton() {
    _bindButton->setText(QStringLiteral("入组 → ") + _selectedGroupName);
}

void InternalPatient::enrol() {
    if (_selectedGroupId < 0) {
        framework::Application::toast(QStringLiteral("请先选择分组"));
        return;
    }
    const qint64 projectId = _selectedProjectId;
    const qint64 groupId = _selectedGroupId;
    const qint64 clinicalId = _clinicalUserId;
    const QString groupName = _selectedGroupName;
    framework::bindTo(
        this,
        framework::showConfirm(this,
                               QStringLiteral("确认入组") + groupName + QStringLiteral("吗？")),
        [this, projectId, groupId, clinicalId, groupName](std::optional<bool> confirmed) {
            if (confirmed != true) return;
            framework::bindTo(
                this, _subjects->bindClinicalToSubject(projectId, groupId, -1, clinicalId),
                [this, groupName](const models::UserSubject&) {
                    framework::Application::toast(QStringLiteral("成功入组") + groupName);
                    _bindController->reload();
                },
                QStringLiteral("Enrolment"));
        },
        QStringLiteral("Enrolment confirmation"));
}

}  // namespace client
