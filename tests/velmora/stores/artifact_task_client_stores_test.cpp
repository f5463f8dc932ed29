#include <gtest/gtest.h>

#include "velmora/stores/artifact_store.h"
#include "velmora/stores/client_store.h"
#include "velmora/stores/task_store.h"
#include "velmora/stores/workspace_wrapper_store.h"

namespace {

TEST(ArtifactStoreTest, NewStoreHasNoArtifactsAndNoChanges) {
    velmora::ArtifactStore store;
    EXPECT_EQ(store.artifactCount(), 0);
    EXPECT_FALSE(store.hasChanges());
    EXPECT_EQ(store.searchQuery(), "");
    EXPECT_TRUE(store.filteredArtifacts().isEmpty());
    EXPECT_TRUE(store.codeArtifacts().isEmpty());
    EXPECT_TRUE(store.createdArtifacts().isEmpty());
    EXPECT_TRUE(store.artifactsByType().isEmpty());
    EXPECT_TRUE(store.service().artifactsById().isEmpty());
    EXPECT_TRUE(store.toString().endsWith("hasChanges: false\nartifactCount: 0"));
}

TEST(TaskStoreTest, NewStoreCountsNothing) {
    velmora::TaskStore store;
    const velmora::TaskStatistics zero;
    EXPECT_EQ(store.statistics(), zero);
    EXPECT_EQ(store.statistics().toString(),
              "TaskStatistics(total: 0, inProgress: 0, completed: 0, archived: 0)");
    EXPECT_EQ(store.statistics().toJson().size(), 5u);
    EXPECT_TRUE(store.recentTasks().isEmpty());
    EXPECT_TRUE(store.tasksForClient().isEmpty());
    EXPECT_TRUE(store.filteredTasks().isEmpty());
}

TEST(ClientStoreTest, NewStoreShowsActiveClientsOnlyAndTotalsZero) {
    velmora::ClientStore store;
    EXPECT_EQ(store.statistics(), (QMap<QString, qint64>{{"total", 0}}));
    EXPECT_TRUE(store.showActiveOnly());
    EXPECT_FALSE(store.isLoading());
    EXPECT_EQ(store.currentClient(), std::nullopt);
    velmora::WorkspaceWrapperStore wrapper;
    EXPECT_EQ(wrapper.workingDirectory(), std::nullopt);
}

}  // namespace
