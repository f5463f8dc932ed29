#include "client/features/map/dizore_registration.h"

#include <gtest/gtest.h>

#include "dizore/apps/cognitive/base/cognitive_game_registry.h"
#include "support/run_task.h"

namespace {

using testing_support::runTask;

TEST(DizoreRegistrationTest, TheLastPostLoginStepFillsTheCognitiveRegistryOnce) {
    const client::RegistrationModule module = client::dizoreRegistration();
    EXPECT_TRUE(module.startup.empty());
    EXPECT_TRUE(module.teardown.empty()) << "logouts leave the registry full";
    ASSERT_EQ(module.postLogin.size(), 1u);
    const auto& step = module.postLogin.front();
    EXPECT_EQ(step.phase, client::PostLoginPhase::cognitiveRegistry);
    EXPECT_TRUE(step.guarded) << "a failure is logged and the login goes on";

    runTask(step.run(QStringLiteral("1001")));
    EXPECT_EQ(dizore::CognitiveGameRegistry::size(), 20);
    const QList<dizore::CognitiveGameEntry> first = dizore::CognitiveGameRegistry::entries();
    runTask(step.run(QStringLiteral("1002")));
    EXPECT_EQ(dizore::CognitiveGameRegistry::entries(), first) << "a second login adds nothing";
}

}  // namespace
