#include "velmora/core/workspace/workspace_manager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include "support/log_capture.h"
#include "support/run_task.h"
#include "velmora/core/path/path_resolver.h"
#include "velmora/core/workspace/workspace_exception.h"
#include "velmora/data/storage/account_database.h"
#include "velmora/data/storage/database_helper.h"
#include "velmora/support/home_dir_fixture.h"

namespace {

using framework::Json;
using testing_support::runTask;
using velmora::DatabaseHelper;
using velmora::Workspace;
using velmora::WorkspaceException;
using velmora::WorkspaceManager;

class WorkspaceManagerTest : public velmora_testing::HomeDirTest {
protected:
    void SetUp() override {
        HomeDirTest::SetUp();
        DatabaseHelper::instance().resetForTesting();
        manager().resetForTesting();
        runTask(DatabaseHelper::instance().initForAccount("7"));
    }
    void TearDown() override {
        manager().resetForTesting();
        DatabaseHelper::instance().resetForTesting();
        HomeDirTest::TearDown();
    }
    static WorkspaceManager& manager() { return WorkspaceManager::instance(); }
    QList<framework::SqliteRow> rows() {
        return runTask(DatabaseHelper::instance().database())
            ->query("SELECT id, account_id FROM workspaces ORDER BY id");
    }
};

TEST_F(WorkspaceManagerTest, SupervisorWorkspaceOfAFirstLoginIsStoredUnderItsAccount) {
    runTask(manager().setCurrentAccount(QString("7")));
    const Workspace w = runTask(manager().createSupervisorWorkspace("7"));
    EXPECT_EQ(w.id, "supervisor_7");
    EXPECT_EQ(w.name, "我的工作区");
    EXPECT_EQ(w.physicalPath, appDataRoot() + "/accounts/7/workspace");
    for (const char* zone : {"projects", "templates", "exports", "scratch"}) {
        EXPECT_TRUE(QFileInfo(w.physicalPath + '/' + zone).isDir()) << zone;
    }
    EXPECT_EQ(w.metadata.begin().key(), "accountId");
    EXPECT_EQ(std::next(w.metadata.begin()).key(), "createdAt");
    EXPECT_EQ(w.subdirectories.size(), 4u);
    EXPECT_EQ(w.subdirectories[1].second.displayName, "模板库");
    EXPECT_EQ(manager().currentAccount(), "7");
    const auto stored = rows();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].value("account_id").toString(), "7");
    EXPECT_EQ(manager().currentWorkspace(), std::nullopt);

    const Workspace again =
        runTask(manager().createSupervisorWorkspace("7", QString("Other"), Json{{"x", 1}}));
    EXPECT_EQ(again.name, "我的工作区");
    EXPECT_EQ(again.metadata, w.metadata);
}

TEST_F(WorkspaceManagerTest, OverlappingCreatesOfOneAccountMakeOneWorkspace) {
    runTask(manager().setCurrentAccount(QString("7")));
    auto first = manager().createSupervisorWorkspace("7", QString("A"));
    auto second = manager().createSupervisorWorkspace("7", QString("B"));
    EXPECT_EQ(runTask(std::move(first)).name, "A");
    EXPECT_EQ(runTask(std::move(second)).name, "A");
    EXPECT_EQ(manager().workspaces().size(), 1);
    EXPECT_EQ(rows().size(), 1);
}

TEST_F(WorkspaceManagerTest, AdditionalMetadataFollowsAndOverridesTheBaseKeys) {
    runTask(manager().setCurrentAccount(QString("7")));
    const Workspace w = runTask(manager().createSupervisorWorkspace(
        "7", std::nullopt, Json{{"domain", "creative-studio"}, {"accountId", "other"}}));
    EXPECT_EQ(w.metadata.size(), 3u);
    EXPECT_EQ(w.metadata["accountId"], "other");
    EXPECT_EQ(w.metadata["domain"], "creative-studio");
}

TEST_F(WorkspaceManagerTest, LogoutEmptiesTheMapAndALaterLoginLoadsOnlyItsRows) {
    runTask(manager().setCurrentAccount(QString("7")));
    runTask(manager().createSupervisorWorkspace("7"));
    runTask(manager().setCurrentAccount(QString("8")));
    runTask(manager().createSupervisorWorkspace("8"));
    EXPECT_EQ(manager().workspaces().size(), 1);
    QSignalSpy announced(&manager(), &WorkspaceManager::currentWorkspaceChanged);
    runTask(manager().setCurrentAccount(std::nullopt));
    EXPECT_TRUE(manager().workspaces().isEmpty());
    EXPECT_EQ(announced.count(), 1);
    runTask(manager().setCurrentAccount(std::nullopt));
    EXPECT_EQ(announced.count(), 1);
    runTask(manager().setCurrentAccount(QString("7")));
    ASSERT_EQ(manager().workspaces().size(), 1);
    EXPECT_EQ(manager().workspaces().first().id, "supervisor_7");
}

TEST_F(WorkspaceManagerTest, UserWorkspaceRegistersTheResolvedFolderAsExternal) {
    runTask(manager().setCurrentAccount(QString("7")));
    QDir().mkpath(path("library"));
    QFile::link(path("library"), path("alias"));
    const Workspace w =
        runTask(manager().createUserWorkspace(Json{{"kb", "k1"}}, path("alias"), "Library"));
    EXPECT_TRUE(w.id.startsWith("user_"));
    EXPECT_EQ(w.id.size(), 5 + 13);
    EXPECT_EQ(w.physicalPath, path("library"));
    EXPECT_TRUE(w.isExternal);
    EXPECT_TRUE(QFileInfo(path("library/artifacts")).isDir());
    EXPECT_TRUE(QFileInfo(path("library/cache")).isDir());
    EXPECT_EQ(w.metadata["sourcePath"], path("alias").toStdString());
    EXPECT_EQ(w.quota.maxFileCount, 50000);
    EXPECT_EQ(w.subdirectories[1].second.maxAge, std::chrono::seconds(86400));
    const auto external = velmora::PathResolver::instance().externalDirectories();
    ASSERT_EQ(external.size(), 1);
    EXPECT_EQ(external[0].id, w.id);
    EXPECT_TRUE(external[0].isPersistent);

    const Workspace second = runTask(manager().createUserWorkspace({}, path("library"), "Again"));
    EXPECT_NE(second.id, w.id);
    EXPECT_EQ(manager().workspaces().size(), 2);
}

TEST_F(WorkspaceManagerTest, UserWorkspaceRefusesMissingFoldersAndControlCharacters) {
    for (const QString& bad : {path("missing"), path("lib\nrary")}) {
        EXPECT_THROW(runTask(manager().createUserWorkspace({}, bad, "x")), WorkspaceException);
    }
    try {
        runTask(manager().createUserWorkspace({}, path("missing"), "x"));
    } catch (const WorkspaceException& e) {
        EXPECT_EQ(e.message(), "Directory does not exist: " + path("missing"));
    }
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(manager().workspaces().isEmpty());
}

TEST_F(WorkspaceManagerTest, FailedSaveReachesTheCallerAndAddsNothing) {
    runTask(manager().setCurrentAccount(QString("7")));
    runTask(DatabaseHelper::instance().database())->execute("DROP TABLE workspaces");
    testing_support::LogCapture log;
    EXPECT_ANY_THROW(runTask(manager().createSupervisorWorkspace("7")));
    EXPECT_TRUE(log.contains("Failed to save workspace registry"));
    EXPECT_TRUE(manager().workspaces().isEmpty());
}

TEST_F(WorkspaceManagerTest, SwitchingMakesAWorkspaceCurrentAndPointsTheResolverAtIt) {
    runTask(manager().setCurrentAccount(QString("7")));
    const Workspace w = runTask(manager().createSupervisorWorkspace("7"));
    EXPECT_THROW(runTask(manager().switchWorkspace("nope")), WorkspaceException);
    EXPECT_EQ(manager().currentWorkspace(), std::nullopt);
    QSignalSpy announced(&manager(), &WorkspaceManager::currentWorkspaceChanged);
    runTask(manager().switchWorkspace(w.id));
    EXPECT_EQ(manager().currentWorkspace(), w);
    EXPECT_EQ(announced.count(), 1);
    EXPECT_EQ(velmora::PathResolver::instance().workspaceRoot(), w.physicalPath);
    EXPECT_EQ(velmora::PathResolver::instance().currentDirectory(), w.physicalPath);
}

TEST_F(WorkspaceManagerTest, StoredRecordsReadWithTheirDefaultsAndBadRowsAreSkipped) {
    auto db = runTask(DatabaseHelper::instance().database());
    const auto store = [&](const char* id, const Json& data) {
        db->execute("INSERT INTO workspaces (id, account_id, data) VALUES (?, ?, ?)", QString(id),
                    QString("7"), framework::json::dump(data));
    };
    store("bare", {{"id", "bare"},
                   {"name", "B"},
                   {"physicalPath", "/x"},
                   {"type", "nonsense"},
                   {"createdAt", "2025-01-02T03:04:05"},
                   {"modifiedAt", "2025-01-02T03:04:05.000"}});
    store("nodate", {{"id", "nodate"}, {"name", "N"}, {"physicalPath", "/y"}});
    testing_support::LogCapture log;
    runTask(manager().setCurrentAccount(QString("7")));
    ASSERT_EQ(manager().workspaces().size(), 1);
    const Workspace w = manager().workspaces().first();
    EXPECT_EQ(w.type, velmora::WorkspaceType::userDefined);
    EXPECT_EQ(w.status, velmora::WorkspaceStatus::ready);
    EXPECT_EQ(w.quota.warningThreshold, 80);
    EXPECT_EQ(w.statistics.fileCount, 0);
    EXPECT_TRUE(w.metadata.empty());
    EXPECT_TRUE(w.subdirectories.empty());
    EXPECT_TRUE(w.tags.isEmpty());
    EXPECT_TRUE(log.contains("Failed to deserialize workspace from registry: "));
    const Json written = w.toJson();
    EXPECT_EQ(written.size(), 15u);
    EXPECT_TRUE(written["lastAccessedAt"].is_null());
    EXPECT_EQ(Workspace::fromJson(written).toJson(), written);
    EXPECT_EQ(w.toString(),
              "Workspace(id: bare, name: B, type: WorkspaceType.userDefined, path: /x)");
}

TEST_F(WorkspaceManagerTest, SubfolderAgeReadsAsADurationAndWritesBackAsSeconds) {
    const Json stored = {{"name", "cache"}, {"displayName", "C"}, {"maxAge", 86400}};
    const auto subdir = velmora::WorkspaceSubdir::fromJson(stored);
    EXPECT_EQ(subdir.maxAge, std::chrono::hours(24));
    EXPECT_EQ(subdir.description, "");
    EXPECT_EQ(subdir.toJson()["maxAge"], 86400);
}

}  // namespace
