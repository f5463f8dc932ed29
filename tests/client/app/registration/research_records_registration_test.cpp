#include <gtest/gtest.h>

#include "client/app/registration/rest_client_registration.h"
#include "framework/platform/service_locator.h"
#include "models/stores/hospital_store.h"
#include "models/stores/user_store.h"
#include "support/run_task.h"

namespace {

using testing_support::runTask;

TEST(ResearchRecordsRegistration, TheAccountsTeardownLeavesNoProject) {
    auto& locator = framework::getIt();
    const client::RegistrationModule module = client::researchRecordsRegistration();
    for (const client::StartupStep& step : module.startup) {
        if (step.registers == QLatin1String("UserStore")) runTask(step.run(locator));
    }
    ASSERT_TRUE(locator.isRegistered<models::UserStore>());
    const auto store = locator.get<models::UserStore>();
    framework::UserProject project;
    project.id = 3;
    project.dutyMode = 0;
    store->setUserProject(project);
    ASSERT_EQ(store->projectId(), 3);

    int notified = 0;
    QObject::connect(store.get(), &models::UserStore::userProjectChanged, [&] { ++notified; });
    for (const auto& step : module.teardown) runTask(step.run(QStringLiteral("42")));
    EXPECT_FALSE(store->userProject());
    EXPECT_EQ(store->projectId(), 0);
    EXPECT_EQ(notified, 1);
    locator.unregister<models::UserStore>();
}

TEST(ResearchRecordsRegistration, TheAccountsTeardownForgetsTheViewedHospitalPatient) {
    auto& locator = framework::getIt();
    const client::RegistrationModule module = client::researchRecordsRegistration();
    for (const client::StartupStep& step : module.startup) {
        if (step.registers == QLatin1String("HospitalStore")) runTask(step.run(locator));
    }
    ASSERT_TRUE(locator.isRegistered<models::HospitalStore>());
    const auto store = locator.get<models::HospitalStore>();
    models::OraPatientProfile profile;
    profile.patIdNo = "C101";
    profile.patientName = "张晓明";
    store->setOraPatientProfile(profile);
    store->setVisitNo(QStringLiteral("V1"));

    int profileNotified = 0;
    int visitNotified = 0;
    QObject::connect(store.get(), &models::HospitalStore::oraPatientProfileChanged,
                     [&] { ++profileNotified; });
    QObject::connect(store.get(), &models::HospitalStore::visitNoChanged, [&] { ++visitNotified; });
    for (const auto& step : module.teardown) runTask(step.run(QStringLiteral("42")));
    EXPECT_FALSE(store->oraPatientProfile());
    EXPECT_FALSE(store->visitNo());
    EXPECT_EQ(profileNotified, 1);
    EXPECT_EQ(visitNotified, 1);
    locator.unregister<models::HospitalStore>();
}

}  // namespace
