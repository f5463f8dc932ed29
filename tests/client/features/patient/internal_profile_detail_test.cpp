#include "client/features/patient/internal_profile_detail.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QToolButton>

#include "client/data/research_repository.h"
#include "client/data/stores/project_store.h"
#include "client/data/stores/research_store.h"
#include "client/features/patient/patient_pages_fixture.h"
#include "framework/widgets/screen_furniture.h"
#include "models/api/subject_api.h"
#include "models/stores/hospital_store.h"
#include "support/print_to.h"
#include "widgets/api/hospital_api.h"

namespace {

using client::InternalProfileDetail;
using testing_support::runTask;
using testing_support::waitUntil;

class InternalProfileDetailTest : public testing_support::PatientPagesTest {
protected:
    models::UserSubject subject(qint64 id) {
        return runTask(framework::getIt().get<models::SubjectApi>()->querySubjectById(id));
    }
    InternalProfileDetail::Services services() {
        auto& locator = framework::getIt();
        return {.auth = authStore,
                .research = research,
                .repository = locator.get<client::ResearchRepository>(),
                .projects = locator.get<client::ProjectStore>(),
                .hospital = hospital};
    }
    QString value(const InternalProfileDetail& view, const char* label) {
        QLabel* shown = view.valueOf(QString::fromUtf8(label));
        return shown ? shown->text() : QStringLiteral("<none>");
    }
};

TEST_F(InternalProfileDetailTest, ShowsTheSubjectAndThePatientWithMaskedPhone) {
    models::UserSubject s = subject(5);
    s.phoneNumber = QStringLiteral("13812345678");
    s.assistantId.reset();
    s.gender = 2;
    research->setUserSubject(s);
    int edits = 0;
    InternalProfileDetail view([&] { ++edits; }, services());
    view.resize(1000, 800);
    EXPECT_EQ(view.patientCard(), nullptr) << "no patient yet";
    EXPECT_EQ(value(view, "手机号"), QStringLiteral("138****5678"));
    EXPECT_TRUE(value(view, "主试 ID").contains(QStringLiteral("（我）")));
    EXPECT_TRUE(value(view, "助理 ID").startsWith(QStringLiteral("无")));
    EXPECT_TRUE(view.subjectHeader()->property("female").toBool());
    ASSERT_NE(view.rolePencil(InternalProfileDetail::Role::Examiner), nullptr);
    ASSERT_NE(view.rolePencil(InternalProfileDetail::Role::Assistant), nullptr);

    hospital->setOraPatientProfile(
        runTask(framework::getIt().get<widgets::HospitalApi>()->queryOraPatientProfile(101)));
    ASSERT_NE(view.patientCard(), nullptr);
    EXPECT_EQ(value(view, "BMI"), QStringLiteral("21.50"));
    EXPECT_EQ(value(view, "身高"), QStringLiteral("175 cm"));
    EXPECT_EQ(value(view, "民族"), QStringLiteral("教师")) << "as the record names it";
    view.show();
    QApplication::processEvents();
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/test-output");
    QDir().mkpath(dir);
    view.grab().save(dir + QStringLiteral("/internal_profile_detail.png"));
}

TEST_F(InternalProfileDetailTest, AnExaminerHandsTheSubjectOverAndThenMayNoLonger) {
    research->setUserSubject(subject(5));
    InternalProfileDetail view({}, services());
    view.confirmRoleChange(InternalProfileDetail::Role::Examiner, 43);
    ASSERT_TRUE(waitUntil([this] { return research->userSubject()->researchId == 43; }));
    EXPECT_EQ(view.rolePencil(InternalProfileDetail::Role::Examiner), nullptr)
        << "no longer the examiner, not an administrator";
    EXPECT_FALSE(view.canChangeRoles());
    // The server refuses the next change: the subject stays as it was.
    view.confirmRoleChange(InternalProfileDetail::Role::Assistant, 44);
    ASSERT_TRUE(waitUntil([this] { return dio->dio().requestsInFlight() == 0; }));
    EXPECT_NE(research->userSubject()->assistantId, std::optional<qint64>(44));
}

TEST_F(InternalProfileDetailTest, WithoutASubjectItShowsNoData) {
    research->setUserSubject(std::nullopt);
    InternalProfileDetail view({}, services());
    EXPECT_EQ(view.valueOf(QStringLiteral("主试 ID")), nullptr);
    EXPECT_NE(view.findChild<framework::Empty*>(), nullptr);
}

}  // namespace
