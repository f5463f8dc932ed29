// The hospital record tabs of the internal subject page and the time filter over them.
#include <QButtonGroup>
#include <QDateTime>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>

#include "client/features/subject/hospital_card_content.h"
#include "client/features/subject/hospital_record_tab.h"
#include "client/features/subject/internal_subject.h"
#include "framework/constants/app_colors.h"
#include "framework/platform/owner_bound.h"
#include "widgets/api/hospital_api.h"
#include "widgets/date/date_range_controller.h"

namespace client {

namespace {

struct HospitalTabSpec {
    const char* emptyText;
    HospitalRecordTab::Layout layout;
};

// Tabs 4 to 12, in order.
constexpr HospitalTabSpec kHospitalTabs[InternalSubjectState::kHospitalTabCount] = {
    {"暂无就诊", HospitalRecordTab::Layout::wide}, {"暂无诊断", HospitalRecordTab::Layout::wide},
    {"暂无医嘱", HospitalRecordTab::Layout::wide}, {"暂无门诊", HospitalRecordTab::Layout::full},
    {"暂未住院", HospitalRecordTab::Layout::full}, {"暂无出院", HospitalRecordTab::Layout::full},
    {"暂无病程", HospitalRecordTab::Layout::full}, {"暂无检查", HospitalRecordTab::Layout::full},
    {"暂无检验", HospitalRecordTab::Layout::full}};

template <class Record>
QList<HospitalCardContent> cardsOf(const QList<Record>& records) {
    QList<HospitalCardContent> cards;
    cards.reserve(records.size());
    for (const Record& r : records) cards.append(hospitalCard(r));
    return cards;
}

}  // namespace

void InternalSubject::buildHospitalTabs() {
    for (int i = 0; i < InternalSubjectState::kHospitalTabCount; ++i) {
        const int index = InternalSubjectState::kFirstHospitalTab + i;
        auto* tab = new HospitalRecordTab(kHospitalTabs[i].layout,
                                          QString::fromUtf8(kHospitalTabs[i].emptyText));
        connect(tab, &HospitalRecordTab::detailRequested, this,
                [this, index](int record) { showHospitalDetail(index, record); });
        _hospitalTabs[i] = tab;
        _views->addWidget(tab);
    }
}

HospitalRecordTab* InternalSubject::hospitalTab(int index) const {
    const int i = index - InternalSubjectState::kFirstHospitalTab;
    if (i < 0 || i >= InternalSubjectState::kHospitalTabCount) return nullptr;
    return _hospitalTabs[i];
}

template <class Record>
void InternalSubject::showHospitalList(int index, const QList<Record>& records) {
    hospitalTab(index)->setCards(cardsOf(records));
}

void InternalSubject::queryHospitalTab(int index) {
    const int i = index - InternalSubjectState::kFirstHospitalTab;
    const quint64 request = ++_state.hospitalRequests[i];
    const QString no = _state.patIdNo;
    const QString patIndex = _state.patIndex;
    // Each reply replaces its tab's list unless a newer query of that tab was sent.
    const auto load = [this, index, i, request](auto task, auto member) {
        framework::bindTo(
            this, std::move(task),
            [this, index, i, request, member](const auto& records) {
                if (request != _state.hospitalRequests[i]) return;
                _state.*member = records;
                showHospitalList(index, _state.*member);
            },
            QStringLiteral("Hospital records"));
    };
    switch (index) {
        case 4:
            load(_services.hospitalApi->queryOraPatientVisitsSimple(no, patIndex),
                 &InternalSubjectState::visits);
            break;
        case 5:
            load(_services.hospitalApi->queryOraPatientDiagnosesSimple(no, patIndex),
                 &InternalSubjectState::diagnoses);
            break;
        case 6:
            load(_services.hospitalApi->queryOraPatientOrdersSimple(no, patIndex),
                 &InternalSubjectState::orders);
            break;
        case 7:
            load(_services.hospitalApi->queryOraOutPatientRecordsSimple(no, patIndex),
                 &InternalSubjectState::outpatientRecords);
            break;
        case 8:
            load(_services.hospitalApi->queryOraPatientAdmissionsSimple(no, patIndex),
                 &InternalSubjectState::admissions);
            break;
        case 9:
            load(_services.hospitalApi->queryOraPatientDischargesSimple(no, patIndex),
                 &InternalSubjectState::discharges);
            break;
        case 10:
            load(_services.hospitalApi->queryOraPatientProcessesSimple(no, patIndex),
                 &InternalSubjectState::processes);
            break;
        case 11:
            load(_services.hospitalApi->queryOraPatientExamsSimple(no, patIndex),
                 &InternalSubjectState::exams);
            break;
        case 12:
            load(_services.hospitalApi->queryOraPatientTestsSimple(no, patIndex),
                 &InternalSubjectState::tests);
            break;
        default:
            break;
    }
}

void InternalSubject::showHospitalDetail(int index, int record) {
    const int i = index - InternalSubjectState::kFirstHospitalTab;
    const quint64 request = _state.hospitalRequests[i];
    // The full record merges into the one shown, unless the tab's list was replaced meanwhile.
    const auto merge = [this, index, i, request, record](auto task, auto member, auto apply) {
        framework::bindTo(
            this, std::move(task),
            [this, index, i, request, record, member, apply](const auto& reply) {
                auto& list = _state.*member;
                if (request != _state.hospitalRequests[i] || record >= list.size()) return;
                apply(list[record], reply);
                hospitalTab(index)->updateCard(record, hospitalCard(list[record]));
            },
            QStringLiteral("Hospital record detail"));
    };
    const auto copy = [](auto& shown, const auto& full) { shown.copyFrom(full); };
    switch (index) {
        case 7:
            if (record < _state.outpatientRecords.size()) {
                merge(_services.hospitalApi->queryOutPatientRecord(
                          _state.outpatientRecords[record].id),
                      &InternalSubjectState::outpatientRecords, copy);
            }
            break;
        case 8:
            if (record < _state.admissions.size()) {
                merge(_services.hospitalApi->queryOraPatientAdmission(_state.admissions[record].id),
                      &InternalSubjectState::admissions, copy);
            }
            break;
        case 9:
            if (record < _state.discharges.size()) {
                merge(_services.hospitalApi->queryOraPatientDischarge(_state.discharges[record].id),
                      &InternalSubjectState::discharges, copy);
            }
            break;
        case 10:
            if (record < _state.processes.size()) {
                merge(_services.hospitalApi->queryOraPatientProcess(_state.processes[record].id),
                      &InternalSubjectState::processes, copy);
            }
            break;
        case 12:
            if (record < _state.tests.size()) {
                merge(_services.hospitalApi->queryOraPatientTestDetail(
                          _state.tests[record].testId.value_or(QStringLiteral("-1"))),
                      &InternalSubjectState::tests,
                      [](models::OraPatientTest& shown, const QString& detail) {
                          shown.testDetail = detail;
                      });
            }
            break;
        default:
            break;
    }
}

QWidget* InternalSubject::buildTimeFilter() {
    _timeFilter = new QWidget(this);
    _timeFilter->setObjectName(QStringLiteral("timeFilter"));
    _timeFilter->setAttribute(Qt::WA_StyledBackground);
    _timeFilter->setStyleSheet(
        QStringLiteral("#timeFilter { background: #EEEEEE; border-radius: 16px; }"
                       "QPushButton { border: none; border-radius: 14px; padding: 4px 12px;"
                       " font-size: 16px; color: black; background: transparent; }"
                       "QPushButton:checked { background: %1; color: white; font-weight: bold; }")
            .arg(framework::AppColors::mainColor().name()));
    auto* row = new QHBoxLayout(_timeFilter);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    _timeFilterItems = new QButtonGroup(_timeFilter);
    const QString names[] = {QStringLiteral("近半年"), QStringLiteral("近一年"),
                             QStringLiteral("全部")};
    for (int i = 0; i < 3; ++i) {
        auto* item = new QPushButton(names[i], _timeFilter);
        item->setCheckable(true);
        item->setCursor(Qt::PointingHandCursor);
        _timeFilterItems->addButton(item, i);
        row->addWidget(item);
    }
    _timeFilterItems->button(_state.timeFilterIndex)->setChecked(true);
    connect(_timeFilterItems, &QButtonGroup::idClicked, this,
            [this](int id) { setTimeFilter(id); });
    return _timeFilter;
}

void InternalSubject::setTimeFilter(int index) {
    _state.timeFilterIndex = index;
    _timeFilterItems->button(index)->setChecked(true);
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime start = index == 0   ? now.addSecs(-15'552'000)
                            : index == 1 ? now.addSecs(-31'536'000)
                                         : QDateTime(QDate(1900, 1, 1), QTime(0, 0));
    // The hospital queries stay unbounded: the choice sets the page's range only.
    _dateRange->setDate(start, now);
}

}  // namespace client
