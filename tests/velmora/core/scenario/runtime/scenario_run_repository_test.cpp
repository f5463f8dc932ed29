#include <gtest/gtest.h>

#include <QCoroTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "support/log_capture.h"
#include "support/nested_json.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"
#include "velmora/core/provider/providers/provider_errors.h"
#include "velmora/core/scenario/runtime/scenario_run_repository_v2.h"

namespace {

using framework::Json;
using testing_support::runTask;
using velmora::ScenarioRun;
using velmora::ScenarioRunRepositoryV2;

QCoro::Task<QString> accountNamed(QString id) { co_return id; }

class ScenarioRunRepositoryTest : public testing_support::TempDirTest {
protected:
    velmora::ScopedRunRootResolver resolver(const QString& account = QStringLiteral("acc")) {
        return velmora::ScopedRunRootResolver([account] { return accountNamed(account); },
                                              [this] { return path(QStringLiteral("data")); });
    }
    QString accountRoot() const { return path(QStringLiteral("data/accounts/acc/scenario_runs")); }
    QString runsFolder() const { return accountRoot() + QStringLiteral("/runs"); }

    // A run folder written by hand, as another process or an older build left it.
    void writeRunFolder(const QString& name, const Json& runFile,
                        const std::optional<QByteArray>& stateText = std::nullopt) {
        const QString folder = runsFolder() + u'/' + name;
        QDir().mkpath(folder);
        QFile run(folder + QStringLiteral("/run.json"));
        ASSERT_TRUE(run.open(QIODevice::WriteOnly));
        run.write(QByteArray::fromStdString(runFile.dump()));
        if (stateText) {
            QFile state(folder + QStringLiteral("/state.json"));
            ASSERT_TRUE(state.open(QIODevice::WriteOnly));
            state.write(*stateText);
        }
    }

    ScenarioRunRepositoryV2 repository{resolver()};
};

Json runFileNamed(const QString& runId, const QString& scenarioId, const char* updatedAt,
                  std::optional<QString> benchId = QStringLiteral("creative")) {
    Json j = Json::object();
    j["runId"] = runId;
    j["scenarioId"] = scenarioId;
    if (benchId) j["benchId"] = *benchId;
    j["updatedAt"] = updatedAt;
    j["scope"] = "account";
    j["state"] = Json::object({{"fromRun", true}});
    return j;
}

TEST_F(ScenarioRunRepositoryTest, CreatesASavedDraftRunInUserOnlyFoldersAndLoadsItBack) {
    ScenarioRunRepositoryV2::NewRun values;
    values.benchId = QStringLiteral("creative");
    values.scenarioId = QStringLiteral("followup");
    values.scenarioVersion = QStringLiteral("1.0.0");
    values.scenarioType = 2;
    values.ownerUserId = 9;
    values.state = Json::object({{"schema", "v1"}});
    framework::Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(9, 15, 2, 250)));
    const ScenarioRun run = runTask(repository.createRun(values));
    framework::Clock::setFixed(std::nullopt);
    EXPECT_EQ(run.createdAt.toIsoString(), QStringLiteral("2026-03-01T09:15:02.250"));

    EXPECT_EQ(run.runId.size(), 36);
    EXPECT_EQ(run.scope, velmora::ScenarioRunScope::account);
    EXPECT_EQ(run.status, velmora::ScenarioRunStatus::draft);
    EXPECT_EQ(run.host, QStringLiteral("research-desktop"));
    EXPECT_EQ(run.metaSchemaVersion, 2);
    ASSERT_TRUE(run.lifecycle);
    EXPECT_EQ(run.lifecycle->openedAt, run.createdAt);
    const QString folder = runsFolder() + u'/' + run.runId;
    EXPECT_EQ(run.workspacePath, folder + QStringLiteral("/workspace"));
    EXPECT_EQ(runTask(repository.runDirectoryPath(run)), folder);
    for (const char* sub : {"workspace", "assets", "sync"}) {
        EXPECT_TRUE(QFileInfo(folder + u'/' + QLatin1String(sub)).isDir()) << sub;
    }
    for (const QString& userOnly : {accountRoot(), runsFolder(), folder}) {
        EXPECT_EQ(std::filesystem::status(userOnly.toStdString()).permissions(),
                  std::filesystem::perms::owner_all)
            << userOnly.toStdString();
    }
    QFile runFile(folder + QStringLiteral("/run.json"));
    ASSERT_TRUE(runFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(runFile.readAll().startsWith("{\n  \"runId\": \""));

    EXPECT_EQ(runTask(repository.loadRunFromDirectory(folder)), run);
    EXPECT_EQ(runTask(repository.listRuns(QStringLiteral("creative"), QStringLiteral("followup"))),
              QList<ScenarioRun>{run});
}

TEST_F(ScenarioRunRepositoryTest, RefusesRunsWithoutScopeOrWithAnUnsafeIdBeforeWritingAnything) {
    ScenarioRun run;
    run.runId = QStringLiteral("r-1");
    run.scenarioId = QStringLiteral("s");
    try {
        runTask(repository.saveRun(run));
        ADD_FAILURE() << "saved a run without scope";
    } catch (const velmora::InvalidArgumentError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(
            QStringLiteral("只能保存 v2 run（scope 非空）；run r-1 无 scope，请走 "
                           "ScenarioRunRepository 或先迁移")));
    }
    EXPECT_THROW(runTask(repository.runDirectoryPath(run)), velmora::InvalidArgumentError);

    run.scope = velmora::ScenarioRunScope::account;
    for (const char* hostile : {"../../x", "..", "a/b", "a\\b", ""}) {
        run.runId = QString::fromLatin1(hostile);
        EXPECT_THROW(runTask(repository.saveRun(run)), velmora::InvalidArgumentError) << hostile;
    }
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("data"))));
}

TEST_F(ScenarioRunRepositoryTest, PlacesPatientRunsInTheClientFolderAndRefusesBadRoots) {
    ScenarioRun run;
    run.runId = QStringLiteral("r-7");
    run.scenarioId = QStringLiteral("s");
    run.scope = velmora::ScenarioRunScope::patient;
    run.profileKey = velmora::ProfileKey{1, 7, {}};
    EXPECT_EQ(runTask(repository.runDirectoryPath(run)),
              path(QStringLiteral("data/accounts/acc/clients/client_7/scenario_runs/runs/r-7")));
    run.profileKey = velmora::ProfileKey{1, 0, {}};
    EXPECT_THROW(runTask(repository.runDirectoryPath(run)), velmora::InvalidArgumentError);
    run.profileKey.reset();
    EXPECT_THROW(runTask(repository.runDirectoryPath(run)), velmora::InvalidArgumentError);

    const velmora::ScopedRunRootResolver unsafeNames(
        [] { return accountNamed(QStringLiteral("acc")); }, [this] { return path(); },
        [](qint64) { return QStringLiteral("../client_7"); });
    EXPECT_THROW(runTask(unsafeNames.patientRoot(velmora::ProfileKey{0, 7, {}})),
                 velmora::InvalidArgumentError);
    for (const char* account : {"  ", "../other", "a/b"}) {
        const auto bad = resolver(QString::fromLatin1(account));
        EXPECT_THROW(runTask(bad.accountRoot()), framework::StateError) << account;
        EXPECT_THROW(
            runTask(bad.rootFor(velmora::ScenarioRunScope::patient, velmora::ProfileKey{0, 3, {}})),
            framework::StateError)
            << account;
    }
}

// The Part's listing: load both files of every folder, then filter, sort and cut.
QList<ScenarioRun> plainListing(const QString& runsFolder, const QString& benchId,
                                const QString& scenarioId) {
    QList<ScenarioRun> runs;
    const QFileInfoList entries =
        QDir(runsFolder)
            .entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().startsWith(u'.') || entry.fileName().contains(".migrated")) continue;
        if (auto run = ScenarioRunRepositoryV2::loadRunNow(entry.filePath())) {
            const auto bench = run->benchId
                                   ? run->benchId
                                   : ScenarioRunRepositoryV2::legacyBenchId(run->scenarioId);
            if (bench == benchId && run->scenarioId == scenarioId) runs.append(*run);
        }
    }
    std::sort(runs.begin(), runs.end(), [](const ScenarioRun& a, const ScenarioRun& b) {
        return a.updatedAt.microsSinceEpoch != b.updatedAt.microsSinceEpoch
                   ? a.updatedAt.microsSinceEpoch > b.updatedAt.microsSinceEpoch
                   : a.runId > b.runId;
    });
    return runs.mid(0, 20);
}

QStringList idsOf(const QList<ScenarioRun>& runs) {
    QStringList ids;
    for (const ScenarioRun& run : runs) ids << run.runId;
    return ids;
}

TEST_F(ScenarioRunRepositoryTest, ListsTheNewestTwentyMatchingRunsAsThePlainAlgorithmDoes) {
    for (int i = 0; i < 25; ++i) {
        const QString id = QStringLiteral("run-%1").arg(i, 2, 10, QLatin1Char('0'));
        const QByteArray updated = QStringLiteral("2026-01-01T10:%1:00.000")
                                       .arg(59 - i % 23, 2, 10, QLatin1Char('0'))
                                       .toUtf8();
        writeRunFolder(id, runFileNamed(id, "followup", updated.constData()),
                       QByteArray(R"({"state":{"n":1},"formState":{"f":1}})"));
    }
    // Newest of all, each for a reason not listed or listed with a mended reading.
    writeRunFolder(".trash", runFileNamed(".trash", "followup", "2027-01-01T00:00:00"));
    writeRunFolder("abc.migrated.1", runFileNamed("abc.migrated.1", "followup", "2027-01-01"));
    writeRunFolder("foreign", runFileNamed("someone-else", "followup", "2027-01-01"));
    writeRunFolder("other-bench", runFileNamed("other-bench", "followup", "2027-01-01",
                                               QStringLiteral("scholar-bench")));
    writeRunFolder("mistyped", [] {
        Json j = runFileNamed("mistyped", "followup", "2027-01-01");
        j["lastError"] = 5;
        return j;
    }());
    writeRunFolder("bench-in-state",
                   runFileNamed("bench-in-state", "followup", "2026-06-01", std::nullopt),
                   QByteArray(R"({"benchId":"creative"})"));
    writeRunFolder("invalid-state", runFileNamed("invalid-state", "followup", "2026-05-01"),
                   QByteArray("{not json"));
    writeRunFolder("no-state", runFileNamed("no-state", "followup", "2026-04-01"));
    writeRunFolder("corrupt-time", runFileNamed("corrupt-time", "followup", "soon"));
    QDir().mkpath(runsFolder() + QStringLiteral("/no-run-file"));
    QFile plain(runsFolder() + QStringLiteral("/plain-file"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));

    testing_support::LogCapture log;
    const QList<ScenarioRun> listed =
        runTask(repository.listRuns(QStringLiteral("creative"), QStringLiteral("followup")));
    EXPECT_EQ(idsOf(listed), idsOf(plainListing(runsFolder(), "creative", "followup")));
    ASSERT_EQ(listed.size(), 20);
    EXPECT_EQ(idsOf(listed.mid(0, 6)), (QStringList{"bench-in-state", "invalid-state", "no-state",
                                                    "run-23", "run-00", "run-24"}));
    EXPECT_FALSE(idsOf(listed).contains("corrupt-time"));
    EXPECT_EQ(listed[1].state, Json::object());
    EXPECT_EQ(listed[2].state, Json::object({{"fromRun", true}}));
    EXPECT_EQ(listed[3].formState, Json::object({{"f", 1}}));
    EXPECT_TRUE(log.contains(QStringLiteral("失败（按 null 处理）")));
    EXPECT_TRUE(log.contains(QStringLiteral("与目录名不符")));
    EXPECT_TRUE(log.contains(QStringLiteral("加载 scenario run 失败（") + runsFolder() +
                             QStringLiteral("/mistyped）：")));
}

TEST_F(ScenarioRunRepositoryTest, FiltersByProjectBeforeTheLimitOfTwenty) {
    for (int i = 0; i < 21; ++i) {
        const QString id = QStringLiteral("other-%1").arg(i, 2, 10, QLatin1Char('0'));
        Json j = runFileNamed(id, "followup", "2026-03-01T00:00:00.000");
        j["projectId"] = 100 + i;
        writeRunFolder(id, j);
    }
    Json mine = runFileNamed("mine", "followup", "2026-01-01T00:00:00.000");
    mine["projectId"] = 7;
    writeRunFolder("mine", mine);
    writeRunFolder("no-project", runFileNamed("no-project", "followup", "2026-02-01"));

    EXPECT_FALSE(idsOf(runTask(repository.listRuns("creative", "followup"))).contains("mine"));
    EXPECT_EQ(idsOf(runTask(repository.listRuns("creative", "followup", 7))), QStringList{"mine"});
    EXPECT_TRUE(runTask(repository.listRuns("creative", "followup", 99)).isEmpty());
}

TEST_F(ScenarioRunRepositoryTest, ListsALegacyRunForTheBenchOfItsScenario) {
    writeRunFolder("d-1", runFileNamed("d-1", "decision-bench", "2026-01-01", std::nullopt));
    writeRunFolder("d-2",
                   runFileNamed("d-2", "decision-bench", "2026-01-02", QStringLiteral("other")));
    EXPECT_EQ(idsOf(runTask(repository.listRuns("decision", "decision-bench"))),
              QStringList{"d-1"});
    EXPECT_TRUE(runTask(repository.listRuns("decision", "followup")).isEmpty());
}

TEST_F(ScenarioRunRepositoryTest, SavesOfOneRunRunInCallOrderAndLeaveTheLatestState) {
    ScenarioRunRepositoryV2::NewRun values;
    values.benchId = QStringLiteral("creative");
    values.scenarioId = QStringLiteral("followup");
    ScenarioRun run = runTask(repository.createRun(values));
    std::vector<QCoro::Task<void>> saves;
    for (int i = 1; i <= 5; ++i) {
        run.state = Json::object({{"n", i}});
        saves.push_back(repository.saveRun(run));
    }
    for (auto& save : saves) runTask(std::move(save));
    const auto loaded = runTask(repository.loadRunFromDirectory(runsFolder() + u'/' + run.runId));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->state, Json::object({{"n", 5}}));
    EXPECT_EQ(velmora::AtomicFileStore::lockedKeyCount(), 0);
}

// A save stopped between "run.json" and "state.json" leaves the newer run beside the older state.
TEST_F(ScenarioRunRepositoryTest, APairTornBetweenItsTwoWritesIsReadAsTheNewerSave) {
    ScenarioRunRepositoryV2::NewRun values;
    values.benchId = QStringLiteral("creative");
    values.scenarioId = QStringLiteral("followup");
    ScenarioRun run = runTask(repository.createRun(values));
    const QString folder = runsFolder() + u'/' + run.runId;
    const QString stateFile = folder + QStringLiteral("/state.json");
    run.state = Json::object({{"n", 1}});
    runTask(repository.saveRun(run));
    QFile older(stateFile);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    const QByteArray olderState = older.readAll();
    older.close();
    run.state = Json::object({{"n", 2}});
    run.status = velmora::ScenarioRunStatus::completed;
    runTask(repository.saveRun(run));
    QFile::remove(stateFile);
    testing_support::writeFile(stateFile, olderState);

    const auto loaded = runTask(repository.loadRunFromDirectory(folder));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, run);
    EXPECT_EQ(runTask(repository.listRuns(QStringLiteral("creative"), QStringLiteral("followup"))),
              QList<ScenarioRun>{run});

    // A pair from before the generations: the state file holds the state, as it always did.
    writeRunFolder(QStringLiteral("old"), runFileNamed("old", "followup", "2026-01-01T00:00:00"),
                   R"({"state": {"fromState": true}})");
    const auto old =
        runTask(repository.loadRunFromDirectory(runsFolder() + QStringLiteral("/old")));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->state, Json::object({{"fromState", true}}));
}

// "run.json" keeps the state one level below its top: the deepest state the reader takes back
// is saved and listed; one level more is refused before anything is written, so the run keeps
// its last save and stays in its list.
TEST_F(ScenarioRunRepositoryTest, SavesAStateOnlyAsDeepAsItsFilesReadBack) {
    const int deepest = framework::json::kMaxNesting - 1;
    ScenarioRunRepositoryV2::NewRun values;
    values.benchId = QStringLiteral("creative");
    values.scenarioId = QStringLiteral("followup");
    ScenarioRun lastSaved = runTask(repository.createRun(values));
    const QString folder = runsFolder() + u'/' + lastSaved.runId;
    struct Case {
        int levels;
        bool saved;
    };
    for (const Case& c : {Case{deepest, true}, Case{deepest + 1, false}}) {
        ScenarioRun run = lastSaved;
        run.state = testing_support::nestedObjects(c.levels);
        const QByteArray before = testing_support::contentOf(folder + QStringLiteral("/run.json"));
        if (c.saved) {
            runTask(repository.saveRun(run));
        } else {
            try {
                runTask(repository.saveRun(run));
                ADD_FAILURE() << "saved a state of " << c.levels << " levels";
            } catch (const framework::JsonFormatError& e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("run.json")))
                    << e.what();
            }
            EXPECT_EQ(testing_support::contentOf(folder + QStringLiteral("/run.json")), before);
        }
        if (c.saved) lastSaved = run;
        const auto loaded = runTask(repository.loadRunFromDirectory(folder));
        ASSERT_TRUE(loaded) << c.levels;
        EXPECT_EQ(loaded->state, lastSaved.state) << c.levels;
        EXPECT_EQ(
            runTask(repository.listRuns(QStringLiteral("creative"), QStringLiteral("followup"))),
            QList<ScenarioRun>{lastSaved})
            << c.levels;
    }
}

QCoro::Task<int> recordAfterAWait(QStringList* order, QString name, bool fail) {
    order->append(name + QStringLiteral(" starts"));
    co_await QCoro::sleepFor(std::chrono::milliseconds(20));
    order->append(name + QStringLiteral(" ends"));
    if (fail) throw framework::IoError(name);
    co_return 1;
}

TEST(AtomicFileStoreTest, ActionsUnderOneKeyRunOneAfterAnotherEvenAfterAFailure) {
    velmora::AtomicFileStore store;
    velmora::AtomicFileStore other;
    QStringList order;
    auto first = store.withLock(QStringLiteral("run-1"),
                                [&order] { return recordAfterAWait(&order, "first", true); });
    auto second = other.withLock(QStringLiteral("run-1"),
                                 [&order] { return recordAfterAWait(&order, "second", false); });
    auto elsewhere = store.withLock(
        QStringLiteral("run-2"), [&order] { return recordAfterAWait(&order, "elsewhere", false); });
    EXPECT_THROW(runTask(std::move(first)), framework::IoError);
    EXPECT_EQ(runTask(std::move(second)), 1);
    EXPECT_EQ(runTask(std::move(elsewhere)), 1);
    EXPECT_EQ(order.mid(0, 2), (QStringList{"first starts", "elsewhere starts"}));
    EXPECT_LT(order.indexOf("first ends"), order.indexOf("second starts"));
    EXPECT_EQ(velmora::AtomicFileStore::lockedKeyCount(), 0);
}

class AtomicFileStoreFileTest : public testing_support::TempDirTest {};

TEST_F(AtomicFileStoreFileTest, WritesIndentedJsonAndReadsOnlyObjectsBack) {
    velmora::AtomicFileStore store;
    const QString file = path(QStringLiteral("deep/er/run.json"));
    runTask(store.writeJson(file, Json::object({{"a", Json::array({1})}})));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("{\n  \"a\": [\n    1\n  ]\n}"));
    EXPECT_EQ(runTask(store.readJson(file)), Json::object({{"a", Json::array({1})}}));

    testing_support::LogCapture log;
    EXPECT_EQ(runTask(store.readJson(path(QStringLiteral("missing.json")))), std::nullopt);
    EXPECT_TRUE(log.lines().isEmpty());
    runTask(store.writeString(file, QStringLiteral("[1]")));
    EXPECT_EQ(runTask(store.readJson(file)), std::nullopt);
    EXPECT_TRUE(log.lines().isEmpty());
    runTask(store.writeString(file, QStringLiteral("{\"a\":")));
    EXPECT_EQ(runTask(store.readJson(file)), std::nullopt);
    EXPECT_TRUE(log.contains(QStringLiteral("AtomicFileStore: 读取 ") + file +
                             QStringLiteral(" 失败（按 null 处理）")));
}

TEST_F(AtomicFileStoreFileTest, AFailedWriteLeavesNoTemporaryFileBesideTheTarget) {
    velmora::AtomicFileStore store;
    const QString target = path(QStringLiteral("run.json"));
    ASSERT_TRUE(QDir().mkpath(target));  // a folder stands where the file should go
    EXPECT_THROW(runTask(store.writeString(target, QStringLiteral("{}"))), framework::IoError);
    EXPECT_EQ(QDir(path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"run.json"});
}

}  // namespace
