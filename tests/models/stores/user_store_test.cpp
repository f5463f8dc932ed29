#include "models/stores/user_store.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "support/print_to.h"

namespace {

framework::UserProject project(std::optional<qint64> dutyMode, std::optional<qint64> total) {
    framework::UserProject p;
    p.id = 3;
    p.name = QStringLiteral("队列研究");
    p.dutyMode = dutyMode;
    p.totalCount = total;
    return p;
}

TEST(UserStore, WithoutAProjectItIsASimpleClosedProjectZero) {
    models::UserStore store;
    EXPECT_FALSE(store.userProject());
    EXPECT_EQ(store.projectId(), 0);
    EXPECT_FALSE(store.isOpenProject());
    EXPECT_TRUE(store.isSimpleProject());
    EXPECT_TRUE(store.navCategoriesIsEmpty());
    EXPECT_FALSE(store.chatAvailable());
    EXPECT_FALSE(store.property("userProject").isValid());
}

TEST(UserStore, DerivesItsTestsFromTheProject) {
    const struct {
        std::optional<qint64> dutyMode;
        std::optional<qint64> total;
        bool open;
        bool simple;
    } cases[] = {{0, 12, true, false},
                 {1, 12, false, false},
                 {std::nullopt, 0, false, true},
                 {0, std::nullopt, true, true},
                 {0, -1, true, true}};
    for (const auto& c : cases) {
        models::UserStore store;
        store.setUserProject(project(c.dutyMode, c.total));
        EXPECT_EQ(store.isOpenProject(), c.open) << c.dutyMode.value_or(-9);
        EXPECT_EQ(store.isSimpleProject(), c.simple) << c.total.value_or(-9);
        EXPECT_EQ(store.projectId(), 3);
        EXPECT_EQ(store.property("projectId").toLongLong(), 3);
        EXPECT_EQ(store.property("userProject").value<framework::UserProject>(),
                  project(c.dutyMode, c.total));
    }
}

TEST(UserStore, EveryWriteNotifiesOnceAndClearingLeavesNoProject) {
    models::UserStore store;
    QSignalSpy changed(&store, &models::UserStore::userProjectChanged);
    store.setUserProject(project(0, 12));
    store.setUserProject(project(0, 12));
    EXPECT_EQ(changed.size(), 2);
    store.setUserProject(std::nullopt);
    EXPECT_EQ(changed.size(), 3);
    EXPECT_EQ(store.projectId(), 0);
    EXPECT_TRUE(store.isSimpleProject());
}

TEST(UserStore, DescribesItsValuesInOrder) {
    models::UserStore store;
    EXPECT_EQ(store.toString(),
              "globalData: null,\nuserProject: null,\neditingUser: null,\nnavCategories: [],\n"
              "mapCategories: [],\navatarSkills: [],\nisSimpleProject: true,\n"
              "chatAvailable: false,\nnavCategoriesIsEmpty: true\n    ");
}

}  // namespace
