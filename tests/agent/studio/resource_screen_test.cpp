#include "agent/studio/resource_screen.h"

#include <gtest/gtest.h>

#include <QTest>

#include "framework/platform/service_locator.h"
#include "models/api/item_config_api.h"
#include "support/network_fixture.h"
#include "support/print_to.h"

namespace {

framework::NavContentNodeData entry(qint64 jsonId, qint64 tableType) {
    framework::NavContentNodeData e;
    e.jsonId = jsonId;
    e.tableType = tableType;
    return e;
}

models::StudioResource resource(qint64 jsonId, qint64 flowType) {
    models::StudioResource r;
    r.jsonId = jsonId;
    r.flowType = flowType;
    return r;
}

TEST(ResourceScreenTest, AttachedEntriesAreMarkedByJsonIdAndFlowType) {
    framework::NavCategory category;
    category.list = {entry(12, 25), entry(12, 26), entry(12, 41),
                     entry(12, 29), entry(12, 0),  entry(13, 25)};
    const QList<framework::NavCategory> categories{category};
    struct Case {
        QList<models::StudioResource> resources;
        QList<bool> marks;
    };
    const QList<Case> cases = {
        // Table types 25, 26 and 41 all give flow type 39.
        {{resource(12, 39)}, {true, true, true, false, false, false}},
        {{resource(12, 1)}, {false, false, false, true, false, false}},   // 29 gives 1
        {{resource(12, 5)}, {false, false, false, false, false, false}},  // no table type gives 5
        {{}, {false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        const QList<QList<bool>> marks =
            agent::ResourceScreen::markAttached(categories, c.resources);
        ASSERT_EQ(marks.size(), 1);
        EXPECT_EQ(marks.front(), c.marks);
    }
}

class ResourceScreenStandInTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        framework::getIt().registerSingleton(std::make_shared<models::ItemConfigApi>(dioClient));
    }
    void TearDown() override {
        framework::getIt().unregister<models::ItemConfigApi>();
        NetworkTest::TearDown();
    }
};

TEST_F(ResourceScreenStandInTest, TheLibraryMarksEntriesOfEveryTableTypeOfTheAttachedFlow) {
    agent::ResourceScreen screen(1, {resource(12, 39)}, 1);
    screen.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.categories().isEmpty(); }, 10000));
    qsizetype agentCategory = -1;
    for (qsizetype i = 0; i < screen.categories().size(); ++i) {
        if (screen.categories()[i].nodeType == 39) agentCategory = i;
    }
    ASSERT_GE(agentCategory, 0);
    // Table types 25, 26, 29 and 41 of json id 12: all but 29 give flow type 39.
    EXPECT_EQ(screen.selected()[agentCategory], (QList<bool>{true, true, false, true}));
}

}  // namespace
