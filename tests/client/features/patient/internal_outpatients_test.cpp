#include "client/features/patient/internal_outpatients.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include "client/features/patient/internal_outpatients_table.h"
#include "client/features/patient/internal_patient.h"
#include "client/features/patient/patient_pages_fixture.h"
#include "models/stores/hospital_store.h"
#include "support/local_time_zone.h"
#include "support/print_to.h"
#include "support/toast_recorder.h"

namespace {

using client::InternalOutpatients;
using client::PatientListPage;
using testing_support::waitUntil;

QDateTime local(int y, int m, int d, int h = 0, int min = 0, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

// Under a zone without and one with daylight saving (Berlin moved on 30 March 2025).
TEST(OutpatientWindowTest, WindowsStartByCalendarArithmeticAndEndTomorrowNight) {
    for (const char* zone : {"Asia/Shanghai", "Europe/Berlin"}) {
        testing_support::LocalTimeZone tz(zone);
        const struct {
            const char* window;
            QDateTime now, start;
        } cases[] = {
            {"today", local(2025, 3, 31, 15, 20), local(2025, 3, 31)},
            // Seven times 24 hours, not seven calendar days.
            {"week", local(2025, 3, 31, 15, 20),
             local(2025, 3, 31, 15, 20).addMSecs(-7LL * 24 * 3600 * 1000)},
            {"month", local(2025, 3, 31, 15, 20), local(2025, 3, 3)},
            {"month", local(2025, 1, 15, 9), local(2024, 12, 15)},
            {"year", local(2024, 2, 29, 9), local(2022, 3, 1)},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(zone) + " " + c.window + " " + c.now.toString().toStdString());
            const auto [start, end] =
                InternalOutpatients::windowOf(QString::fromLatin1(c.window), c.now);
            EXPECT_EQ(start, c.start.toMSecsSinceEpoch());
            EXPECT_EQ(end,
                      QDateTime(c.now.date().addDays(1), QTime(23, 59, 59)).toMSecsSinceEpoch());
        }
    }
}

TEST(InternalOutpatientsTableTest, AVisitWithoutProfileOrDateShowsDashes) {
    models::OraPatientVisit visit;
    visit.visitAge = 35;
    visit.inhospTime = QStringLiteral("上午");
    const auto row = client::InternalOutpatientsTable::rowOf(visit);
    const auto columns = client::InternalOutpatientsTable::columns();
    ASSERT_EQ(row.size(), columns.size());
    EXPECT_EQ(row[1], QStringLiteral("-")) << "no profile: no sex";
    EXPECT_EQ(row[2], QStringLiteral("35岁"));
    EXPECT_EQ(row[8], QStringLiteral("-")) << "a time that is no date";
    EXPECT_EQ(columns[6].title, QStringLiteral("索引号"));
    EXPECT_EQ(columns[6].key, QStringLiteral("patIdNo"));
}

class InternalOutpatientsTest : public testing_support::PatientPagesTest {};

TEST_F(InternalOutpatientsTest, ListsTheFirstDepartmentsVisitsAndOpensOnlyVisitsWithAProfile) {
    router->go(QStringLiteral("/outpatients"));
    auto* list = page<InternalOutpatients>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitUntil([list] { return list->body() == PatientListPage::Body::Content; }));
    EXPECT_EQ(list->scopeMenu()->itemText(0), QStringLiteral("心身一科"));
    EXPECT_EQ(list->scope(), QStringLiteral("17"));
    EXPECT_EQ(list->option(), QStringLiteral("today"));
    const auto body =
        server->requestsTo(QStringLiteral("/workbench/queryOutPatientPage")).last().body;
    EXPECT_EQ(body["deptCode"], "17");
    EXPECT_EQ(body["visitType"], 2);
    EXPECT_FALSE(body.contains("keyword"));
    const QList<models::OraPatientVisit> visits = list->table()->entries();
    ASSERT_EQ(visits.size(), 3);
    savePicture(QStringLiteral("outpatients"));

    testing_support::ToastRecorder toasts;
    list->openVisit(visits[1]);
    EXPECT_EQ(toasts.toasts, QStringList{"患者档案不存在，请先创建患者档案"});
    EXPECT_FALSE(hospital->oraPatientProfile());

    list->openVisit(visits[2]);
    ASSERT_TRUE(waitUntil([this] { return page<client::InternalPatient>() != nullptr; }));
    EXPECT_EQ(hospital->visitNo(), std::optional<QString>(QStringLiteral("V0009")));
    EXPECT_EQ(hospital->oraPatientProfile()->patIdNo, visits[2].profile->patIdNo);
}

}  // namespace
