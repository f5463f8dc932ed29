#include "velmora/data/storage/database_helper.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include "framework/core/errors.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/test_files.h"
#include "support/toast_recorder.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/data/storage/account_database.h"
#include "velmora/support/home_dir_fixture.h"

namespace {

using framework::Json;
using testing_support::runTask;
using velmora::AccountDatabase;
using velmora::DatabaseHelper;

class DatabaseHelperTest : public velmora_testing::HomeDirTest {
protected:
    void SetUp() override {
        HomeDirTest::SetUp();
        DatabaseHelper::instance().resetForTesting();
    }
    void TearDown() override {
        DatabaseHelper::instance().resetForTesting();
        HomeDirTest::TearDown();
    }
    DatabaseHelper& helper() { return DatabaseHelper::instance(); }
    std::shared_ptr<AccountDatabase> db() { return runTask(helper().database()); }
    static Json workspace(const char* id, Json metadata = Json::object()) {
        return {{"id", id}, {"name", "w"}, {"metadata", metadata}};
    }
};

// A holder that keeps the handle it got at login, as the personal agent workspace does.
struct Holder {
    std::shared_ptr<AccountDatabase> handle;
    bool toldOfRelease = false;
};

TEST_F(DatabaseHelperTest, AccountFileOpensOnceAndASwitchReleasesTheHandleForHolders) {
    runTask(helper().initForAccount("7"));
    const QString pathA = velmora::UnifiedPathService::instance().getAccountDatabasePath("7");
    EXPECT_TRUE(QFileInfo(pathA).isFile());
    Holder holder{db()};
    QObject::connect(&helper(), &DatabaseHelper::released,
                     [&holder] { holder.toldOfRelease = true; });
    runTask(helper().initForAccount("7"));
    EXPECT_EQ(db(), holder.handle);
    EXPECT_FALSE(holder.toldOfRelease);

    runTask(helper().initForAccount("8"));
    EXPECT_TRUE(holder.toldOfRelease);
    EXPECT_TRUE(holder.handle->isReleased());
    EXPECT_THROW(holder.handle->query("SELECT 1"), framework::StateError);
    EXPECT_EQ(db()->path(), velmora::UnifiedPathService::instance().getAccountDatabasePath("8"));
    EXPECT_TRUE(QFileInfo(db()->path()).isFile());
    QObject::disconnect(&helper(), &DatabaseHelper::released, nullptr, nullptr);
}

TEST_F(DatabaseHelperTest, TheAccountFileItsJournalAndItsFoldersAreTheUsersOnly) {
    runTask(helper().initForAccount("7"));
    db()->execute("INSERT INTO workspaces (id, data) VALUES (?, ?)", QString("w"), QString("{}"));
    const QString file = db()->path();
    const QString accountDir = velmora::UnifiedPathService::instance().getAccountDir("7");
    ASSERT_TRUE(file.startsWith(accountDir + u'/'));
    const auto modeOf = [](const QString& p) {
        return QFile::permissions(p) &
               ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    };
    const QFileDevice::Permissions userOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(QFileInfo::exists(file + "-wal"));
    for (const QString& f : {file, file + "-wal", file + "-shm"}) {
        EXPECT_EQ(modeOf(f), userOnly) << f.toStdString();
    }
    for (const QString& d :
         {accountDir, velmora::UnifiedPathService::instance().getAccountsRoot()}) {
        EXPECT_EQ(modeOf(d), userOnly | QFileDevice::ExeOwner) << d.toStdString();
    }
}

TEST_F(DatabaseHelperTest, ADamagedOrEmptyAccountFileIsSetAsideAndAFreshOneServes) {
    const QString file = velmora::UnifiedPathService::instance().getAccountDatabasePath("7");
    for (const QByteArray& damaged : {QByteArray(), QByteArray(5000, '\x01')}) {
        SCOPED_TRACE(damaged.size());
        helper().resetForTesting();
        for (const QString& old : QDir(QFileInfo(file).path()).entryList({"*.damaged-*"})) {
            QFile::remove(QFileInfo(file).path() + u'/' + old);
        }
        testing_support::writeFile(file, damaged);
        testing_support::ToastRecorder toasts;
        runTask(helper().initForAccount("7"));
        runTask(helper().upsertWorkspaceRegistry(workspace("a"), QString("7")));
        EXPECT_EQ(runTask(helper().queryWorkspaceRegistry(QString("7"))).size(), 1);
        const QStringList aside = QDir(QFileInfo(file).path()).entryList({"*.damaged-*"});
        ASSERT_EQ(aside.size(), 1);
        ASSERT_EQ(toasts.toasts.size(), 1);
        EXPECT_TRUE(toasts.toasts.first().contains(QStringLiteral("账户数据")));
        EXPECT_TRUE(toasts.toasts.first().contains(aside.first()));
    }
}

TEST_F(DatabaseHelperTest, ResetReturnsToTheLegacyFileAndDoesNothingWhenNothingIsSet) {
    {
        testing_support::LogCapture log;
        runTask(helper().resetAccount());
        EXPECT_TRUE(log.lines().isEmpty());
    }
    runTask(helper().initForAccount("7"));
    auto accountHandle = db();
    QSignalSpy released(&helper(), &DatabaseHelper::released);
    runTask(helper().resetAccount());
    EXPECT_EQ(released.count(), 1);
    EXPECT_TRUE(accountHandle->isReleased());
    EXPECT_EQ(helper().accountDatabasePath(), std::nullopt);
    EXPECT_TRUE(db()->path().endsWith("/velmora_legacy_v3.db"));
    EXPECT_TRUE(db()->path().startsWith(path()));
}

TEST_F(DatabaseHelperTest, RegistryRowsCarryTheAccountAndTheClientIds) {
    runTask(helper().initForAccount("7"));
    runTask(helper().upsertWorkspaceRegistry(workspace("a", {{"userId", 5}, {"profileId", 9}}),
                                             QString("7")));
    runTask(helper().upsertWorkspaceRegistry(workspace("b"), QString("8")));
    runTask(helper().upsertWorkspaceRegistry(workspace("c"), std::nullopt));
    const auto rows = db()->query(
        "SELECT id, account_id, client_user_id, client_archive_id FROM workspaces ORDER BY id");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].value("client_user_id").toLongLong(), 5);
    EXPECT_EQ(rows[0].value("client_archive_id").toLongLong(), 9);
    EXPECT_TRUE(rows[1].value("client_user_id").isNull());
    EXPECT_TRUE(rows[2].value("account_id").isNull());

    // The same id replaces the row, whichever account held it.
    runTask(helper().upsertWorkspaceRegistry(workspace("b"), QString("7")));
    EXPECT_EQ(runTask(helper().queryWorkspaceRegistry(QString("7"))).size(), 2);
    EXPECT_EQ(runTask(helper().queryWorkspaceRegistry(QString("8"))).size(), 0);
    EXPECT_EQ(runTask(helper().queryWorkspaceRegistry(std::nullopt)).size(), 3);
    EXPECT_EQ(runTask(helper().queryWorkspaceRegistry(QString("7"))).first().value("name", ""),
              "w");
}

TEST_F(DatabaseHelperTest, BadRegistryInputIsReportedAndABadRowEmptiesTheQuery) {
    runTask(helper().initForAccount("7"));
    EXPECT_THROW(runTask(helper().upsertWorkspaceRegistry(Json{{"name", "no id"}}, QString("7"))),
                 framework::JsonTypeError);
    EXPECT_THROW(runTask(helper().upsertWorkspaceRegistry(workspace("a", {{"userId", "five"}}),
                                                          QString("7"))),
                 framework::JsonTypeError);
    runTask(helper().upsertWorkspaceRegistry(workspace("ok"), QString("7")));
    db()->execute("INSERT INTO workspaces (id, account_id, data) VALUES (?, ?, ?)", QString("x"),
                  QString("7"), QString("[1, 2]"));
    testing_support::LogCapture log;
    EXPECT_TRUE(runTask(helper().queryWorkspaceRegistry(QString("7"))).isEmpty());
    EXPECT_TRUE(log.contains("Failed to query workspace registry: "));
}

TEST_F(DatabaseHelperTest, DeletingAPatientCascadesToItsRowsWithForeignKeysOn) {
    runTask(helper().initForAccount("7"));
    auto handle = db();
    handle->execute(
        "INSERT INTO patients (id, name, type, created_at, updated_at) VALUES ('p', 'P', 't', 1, "
        "1)");
    handle->execute("INSERT INTO patient_demographics (id, patient_id) VALUES ('d', 'p')");
    handle->execute(
        "INSERT INTO tasks (id, patient_id, title, type, status, priority, created_at, "
        "updated_at) VALUES ('t', 'p', 'T', 'x', 'open', 1, 1, 1)");
    handle->execute(
        "INSERT INTO task_history (id, task_id, action, created_at) VALUES ('h', 't', 'a', 1)");
    handle->execute(
        "INSERT INTO workspace_files (id, name, path, type, task_id, patient_id, created_at) "
        "VALUES ('f', 'f', '/f', 'other', 't', 'p', 1)");
    handle->execute("DELETE FROM patients WHERE id = 'p'");
    for (const char* table : {"patient_demographics", "tasks", "task_history"}) {
        EXPECT_EQ(handle->query((std::string("SELECT * FROM ") + table).c_str()).size(), 0)
            << table;
    }
    const auto files = handle->query("SELECT task_id, patient_id FROM workspace_files");
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].value("task_id").isNull());
    EXPECT_TRUE(files[0].value("patient_id").isNull());
}

TEST_F(DatabaseHelperTest, AccountFileRunsInWalModeWithNormalSync) {
    runTask(helper().initForAccount("7"));
    const auto journal = db()->query("PRAGMA journal_mode");
    ASSERT_EQ(journal.size(), 1);
    EXPECT_EQ(journal.first().value("journal_mode").toString(), "wal");
    const auto sync = db()->query("PRAGMA synchronous");
    ASSERT_EQ(sync.size(), 1);
    EXPECT_EQ(sync.first().value("synchronous").toLongLong(), 1);  // NORMAL
}

}  // namespace
