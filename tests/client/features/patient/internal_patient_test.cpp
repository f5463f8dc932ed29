#include "client/features/patient/internal_patient.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>

#include "client/features/common/hospital_record_card.h"
#include "client/features/patient/internal_profile_row.h"
#include "client/features/patient/patient_pages_fixture.h"
#include "client/features/patient/patient_record_cards.h"
#include "client/features/patient/patient_record_list.h"
#include "devserver/http_types.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/end_follower.h"
#include "framework/platform/virtual_list_view.h"
#include "models/api/subject_api.h"
#include "models/hospital/torvanel/ora_patient_admission.h"
#include "models/hospital/torvanel/ora_patient_diagnosis.h"
#include "models/hospital/torvanel/ora_patient_test.h"
#include "models/hospital/torvanel/ora_patient_visit.h"
#include "models/stores/hospital_store.h"
#include "support/print_to.h"
#include "support/toast_recorder.h"
#include "widgets/api/hospital_api.h"

namespace {

using client::InternalPatient;
using testing_support::runTask;
using testing_support::waitUntil;

template <class T>
std::shared_ptr<models::OraTimelineRecord> record(std::function<void(T&)> fill) {
    auto r = std::make_shared<T>();
    fill(*r);
    return r;
}

TEST(PatientTimelineTest, OrdersByTimeTextLatestFirstWithTimelessRecordsLast) {
    client::PatientRecords records{
        record<models::OraPatientVisit>([](auto& v) { v.inhospTime = "2025-01-02 08:00:00"; }),
        record<models::OraPatientDiagnosis>([](auto&) {}),
        record<models::OraPatientTest>([](auto& t) {
            t.repTime = "2025-03-01 10:00:00";
            t.colTime = "2024-01-01 10:00:00";
        }),
        record<models::OraPatientDiagnosis>([](auto& d) { d.diagnosisTime = "2025-02-01"; })};
    InternalPatient::sortTimeline(records);
    QStringList times;
    for (const auto& r : records) times << r->time();
    EXPECT_EQ(times, (QStringList{"2025-03-01 10:00:00", "2025-02-01", "2025-01-02 08:00:00", ""}));
    EXPECT_EQ(InternalPatient::windowStart(2, QDateTime::currentDateTime()).toMSecsSinceEpoch(),
              QDateTime(QDate(1900, 1, 1), QTime(0, 0)).toMSecsSinceEpoch());
    EXPECT_LT(InternalPatient::windowStart(2, QDateTime::currentDateTime()).toMSecsSinceEpoch(), 0);
}

TEST(PatientRecordListTest, ALongTimelineStaysAtItsTopWhileItsRowsAreMeasured) {
    client::PatientRecords records;
    for (int i = 0; i < 300; ++i) {
        records.append(record<models::OraPatientDiagnosis>([i](auto& d) {
            d.diagnosisTime = QStringLiteral("2024-01-01 08:%1:00").arg(i % 60, 2, 10, QChar('0'));
            d.diagnosisName = QStringLiteral("诊断 %1").arg(i);
        }));
    }
    client::PatientRecordList list(QStringLiteral("暂无数据"), client::RecordPlace::Timeline, 0, 10,
                                   [](auto) {});
    list.resize(900, 600);
    list.show();
    list.setRecords(records);
    QScrollBar* bar = list.view()->verticalScrollBar();
    ASSERT_TRUE(waitUntil([bar] { return bar->maximum() > 0; }));
    list.view()->relayout();
    QCoreApplication::processEvents();
    EXPECT_FALSE(list.view()->follower().isScrollPending()) << "no scroll to the end is asked";
    EXPECT_FALSE(list.view()->follower().isAnimating());
    EXPECT_EQ(bar->value(), 0);
}

TEST(PatientRecordCardTest, KindsTitlesAndDetailRules) {
    struct Case {
        const char* name;
        std::shared_ptr<models::OraTimelineRecord> r;
        client::RecordPlace place;
        QString tag, title, date;
        bool detail;
    };
    const Case cases[] = {
        {"outpatient visit", record<models::OraPatientVisit>([](auto& v) {
             v.visitType = 2;
             v.visitDept = "心身一科";
             v.inhospTime = "2025-10-02 14:03:27";
         }),
         client::RecordPlace::Tab, "就诊", "[门诊] 心身一科", "2025-10-02 14:03", false},
        {"visit of no type",
         record<models::OraPatientVisit>([](auto& v) { v.inhospTime = "上午"; }),
         client::RecordPlace::Tab, "就诊", "[其他] ", "上午", false},
        {"diagnosis on admission", record<models::OraPatientDiagnosis>([](auto& d) {
             d.diagnosisType = 2;
             d.diagnosisName = "抑郁发作";
         }),
         client::RecordPlace::Tab, "诊断", "抑郁发作", "-", false},
        {"test without report in its tab",
         record<models::OraPatientTest>([](auto& t) { t.testName = "血常规"; }),
         client::RecordPlace::Tab, "检验", "血常规", "-", true},
        {"the same test in the timeline",
         record<models::OraPatientTest>([](auto& t) { t.testName = "血常规"; }),
         client::RecordPlace::Timeline, "检验", "血常规", "-", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<client::HospitalRecordCard> card(
            client::buildRecordCard(*c.r, c.place, [] {}));
        EXPECT_EQ(card->tag()->text(), c.tag);
        EXPECT_EQ(card->title()->fullText(), c.title);
        EXPECT_EQ(card->date()->text(), c.date);
        EXPECT_EQ(card->detailButton() != nullptr, c.detail);
    }
}

class InternalPatientTest : public testing_support::PatientPagesTest {
protected:
    InternalPatient* openPatient(const QString& patIdNo) {
        const auto page =
            runTask(framework::getIt().get<widgets::HospitalApi>()->queryOraPatientPage(
                1, 20, "-1", "是", patIdNo));
        if (page.isEmpty()) return nullptr;
        hospital->setOraPatientProfile(page.result->first());
        router->go(QStringLiteral("/patients/detail"));
        auto* shown = this->page<InternalPatient>();
        if (shown) waitUntil([shown] { return shown->clinicalUserId() > 0; });
        return shown;
    }
};

TEST_F(InternalPatientTest, OpensOnEnrolmentThenLoadsEachTabAndTheTimeline) {
    InternalPatient* patient = openPatient(QStringLiteral("P0001"));
    ASSERT_NE(patient, nullptr);
    EXPECT_EQ(patient->clinicalUserId(), 101);
    EXPECT_EQ(patient->currentTab(), 0);
    EXPECT_TRUE(patient->timeFilter()->isHidden()) << "no window on the enrolment tab";
    ASSERT_TRUE(patient->startDate() && patient->endDate());
    EXPECT_EQ(patient->startDate()->secsTo(*patient->endDate()), 15552000);
    EXPECT_NE(patient->enrolmentPanel(), nullptr);
    EXPECT_TRUE(
        server->requestsTo(QStringLiteral("/workbench/queryOraPatientVisitsSimple")).isEmpty())
        << "the first refresh loads nothing but the user link";

    patient->tabBar()->setCurrentIndex(1);
    EXPECT_FALSE(patient->timeFilter()->isHidden());
    ASSERT_TRUE(waitUntil([patient] { return !patient->timeline().isEmpty(); }));
    EXPECT_EQ(patient->timeline().size(), 9) << "one record of each kind for P0001";
    for (int i = 1; i < patient->timeline().size(); ++i) {
        EXPECT_GE(patient->timeline()[i - 1]->time(), patient->timeline()[i]->time());
    }
    EXPECT_EQ(patient->records(2).size(), 1) << "the timeline also fills the tabs";
    const auto body =
        server->requestsTo(QStringLiteral("/workbench/queryOraPatientTestsSimple")).last().body;
    EXPECT_EQ(body["patIdNo"], "P0001");
    EXPECT_EQ(body["patIndex"], "N0001");
    EXPECT_TRUE(body["startTime"].is_number_integer());
    savePicture(QStringLiteral("patient_timeline"));

    // "全部" sends 1900-01-01 as a negative start.
    patient->timeFilterButton(2)->click();
    ASSERT_TRUE(waitUntil([this] {
        const auto sent =
            server->requestsTo(QStringLiteral("/workbench/queryOraPatientTestsSimple"));
        return sent.size() >= 2 && sent.last().body["startTime"].get<qint64>() < 0;
    }));

    // A test's "详情" loads its report into the shown record.
    patient->tabBar()->setCurrentIndex(10);
    ASSERT_TRUE(waitUntil([this, patient] {
        return patient->records(10).size() == 1 && dio->dio().requestsInFlight() == 0;
    })) << patient->records(10).size()
        << " tests, " << dio->dio().requestsInFlight() << " requests in flight";
    std::shared_ptr<models::OraTimelineRecord> lab;
    for (const auto& r : patient->records(10)) {
        if (static_cast<const models::OraPatientTest&>(*r).testId == "LAB-99") lab = r;
    }
    ASSERT_NE(lab, nullptr);
    EXPECT_TRUE(client::recordNeedsDetail(*lab, client::RecordPlace::Tab));
    patient->loadDetail(lab);
    ASSERT_TRUE(waitUntil(
        [&lab] { return !static_cast<const models::OraPatientTest&>(*lab).testDetail.isEmpty(); }));
    EXPECT_FALSE(client::recordNeedsDetail(*lab, client::RecordPlace::Tab));
    savePicture(QStringLiteral("patient_tests"));

    // The short admission of the list gets its full texts from "详情"; the timeline shows the
    // same record, so it changes there too.
    patient->tabBar()->setCurrentIndex(6);
    ASSERT_TRUE(waitUntil([this, patient] {
        return patient->records(6).size() == 1 && dio->dio().requestsInFlight() == 0;
    }));
    const auto admission = patient->records(6).first();
    ASSERT_TRUE(client::recordNeedsDetail(*admission, client::RecordPlace::Tab));
    patient->loadDetail(admission);
    ASSERT_TRUE(waitUntil(
        [&] { return !client::recordNeedsDetail(*admission, client::RecordPlace::Tab); }));
    EXPECT_EQ(static_cast<const models::OraPatientAdmission&>(*admission).hisPresent,
              std::optional<QString>(QStringLiteral("半年前起病")));
}

TEST_F(InternalPatientTest, AFailingTimelineCallChangesNoListAndStaleTabRepliesAreDropped) {
    InternalPatient* patient = openPatient(QStringLiteral("P0001"));
    ASSERT_NE(patient, nullptr);
    devserver::Fault failing;
    failing.envelopeCode = 500;
    server->injectFault(QStringLiteral("/workbench/queryOraPatientExamsSimple"), failing);
    patient->tabBar()->setCurrentIndex(1);
    ASSERT_TRUE(waitUntil([this] {
        return !server->requestsTo(QStringLiteral("/workbench/queryOraPatientExamsSimple"))
                    .isEmpty() &&
               dio->dio().requestsInFlight() == 0;
    }));
    EXPECT_TRUE(patient->timeline().isEmpty());
    EXPECT_TRUE(patient->records(2).isEmpty()) << "all nine lists or none";
    EXPECT_TRUE(patient->recordList(1)->showsEmpty());

    // A late visit reply of an older load writes nothing over the newer one.
    devserver::Fault late;
    late.delayMs = 400;
    late.body = QByteArray(R"({"code":200,"errorMsg":null,"data":[]})");
    server->injectFault(QStringLiteral("/workbench/queryOraPatientVisitsSimple"), late);
    patient->tabBar()->setCurrentIndex(2);
    patient->refreshHospitalData();
    ASSERT_TRUE(waitUntil([this] { return dio->dio().requestsInFlight() == 0; }));
    EXPECT_EQ(patient->records(2).size(), 1);
}

TEST_F(InternalPatientTest, EnrolmentNeedsAGroupAndBindsAfterTheConfirmation) {
    InternalPatient* patient = openPatient(QStringLiteral("P0001"));
    ASSERT_NE(patient, nullptr);
    testing_support::ToastRecorder toasts;
    // Refused before the panel has chosen a group.
    if (patient->bindButton()->text() == QStringLiteral("入组 → ")) {
        patient->enrol();
        EXPECT_EQ(toasts.toasts, QStringList{"请先选择分组"});
        EXPECT_TRUE(
            server->requestsTo(QStringLiteral("/workbench/bindClinicalToSubject")).isEmpty());
    }
    ASSERT_TRUE(waitUntil([patient] { return patient->bindButton()->text().size() > 5; }));
    toasts.toasts.clear();
    patient->enrol();
    framework::ConfirmDialog* confirm = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        confirm = window->findChild<framework::ConfirmDialog*>();
        return confirm && confirm->isVisible();
    }));
    EXPECT_TRUE(confirm->messageLabel()->text().startsWith(QStringLiteral("确认入组")));
    confirm->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !toasts.toasts.isEmpty(); }));
    EXPECT_TRUE(toasts.toasts.first().startsWith(QStringLiteral("成功入组")));
    const auto body =
        server->requestsTo(QStringLiteral("/workbench/bindClinicalToSubject")).last().body;
    EXPECT_EQ(body["subjectId"], -1);
    EXPECT_EQ(body["clinicalId"], 101);
    EXPECT_GT(body["groupId"].get<qint64>(), 0);

    // The server refuses an enrolment without project and group.
    EXPECT_ANY_THROW(runTask(
        framework::getIt().get<models::SubjectApi>()->bindClinicalToSubject(-1, -1, -1, 101)));
}

TEST_F(InternalPatientTest, RebuildsOnRecordActionAndTheRowShowsThePatient) {
    InternalPatient* patient = openPatient(QStringLiteral("P0004"));
    ASSERT_NE(patient, nullptr);
    const int before = patient->rebuildCount();
    framework::Application::emit(framework::EventType::recordAction);
    EXPECT_EQ(patient->rebuildCount(), before + 1);
    auto* row = patient->findChild<client::InternalProfileRow*>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->nameLabel()->text(), QStringLiteral("王芳"));
    EXPECT_EQ(row->sexBadge()->text(), QStringLiteral("♀"));
    EXPECT_EQ(row->numbers()->text(), QStringLiteral("N0004/P0004"));
    hospital->clearOraPatientProfile();
    EXPECT_TRUE(row->nameLabel()->isHidden() || !row->nameLabel()->isVisibleTo(row));
}

}  // namespace
