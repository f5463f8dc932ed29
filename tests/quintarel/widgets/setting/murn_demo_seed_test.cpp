#include <gtest/gtest.h>

#include "devserver/dev_server.h"
#include "devserver/endpoints/murn_endpoints.h"
#include "quintarel/network/murn_cloud_api.h"
#include "quintarel/support/murn_cloud_fixture.h"
#include "quintarel/widgets/setting/murn_config_form_state.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace quintarel {
namespace {

using testing_support::runTask;

class MurnDemoSeedTest : public quintarel_testing::MurnCloudTest {};

// What a user signed in to a stand-in run by hand finds: both Murns, each configuration in the
// research work mode, read by the same code as the settings form.
TEST_F(MurnDemoSeedTest, TheDemoAccountHasBothMurnsWithResearchConfigurations) {
    devserver::seedDemoMurns(*server);
    devserver::seedDemoMurns(*server);
    const QList<models::MurnProfile> murns = runTask(cloud->queryProfiles(userId, 1));
    ASSERT_EQ(murns.size(), 2) << "a second seed adds nothing";

    struct Expected {
        QString name;
        models::MurnType type;
        std::optional<QString> personality;
        bool organizational;
        bool global;
    };
    const QList<Expected> expected = {
        {"智能助手", models::MurnType::defaultPrivate, personalityPresets()[0].name, true, false},
        {"科研助手", models::MurnType::custom, std::nullopt, false, true},
    };
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        const models::MurnProfile& murn = murns[i];
        SCOPED_TRACE(e.name.toStdString());
        EXPECT_EQ(murn.name, e.name);
        EXPECT_EQ(murn.type, e.type);
        EXPECT_EQ(murn.userId, QString::number(userId));
        EXPECT_EQ(murn.dir, e.type == models::MurnType::defaultPrivate
                                ? QStringLiteral("default")
                                : QStringLiteral("murn_") + QString::number(murn.id));
        const std::optional<models::MurnConfigEntity> record = runTask(cloud->fetchConfig(murn.id));
        ASSERT_TRUE(record.has_value());
        MurnConfigFormState state = MurnConfigFormState::seeded(murn);
        applyCloudConfig(state, *record);
        EXPECT_EQ(state.workMode, QStringLiteral("research"));
        EXPECT_EQ(state.personality, e.personality);
        EXPECT_FALSE(state.systemPrompt.isEmpty());
        EXPECT_EQ(state.organizationalKnowledge, e.organizational);
        EXPECT_EQ(state.globalKnowledge, e.global);
    }
}

}  // namespace
}  // namespace quintarel
