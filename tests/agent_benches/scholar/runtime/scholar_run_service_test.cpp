#include "agent_benches/scholar/runtime/scholar_run_service.h"

#include <gtest/gtest.h>

#include <QFile>

#include "agent_benches/scholar/drafts/scholar_draft_controller.h"
#include "agent_benches/scholar/drafts/scholar_stored_drafts.h"
#include "framework/core/errors.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "velmora/core/provider/providers/provider_errors.h"
#include "velmora/core/scenario/runtime/scenario_run_repository_v2.h"
#include "velmora/core/session/session_storage.h"

namespace {

using agent_benches::ScholarBenchWorkspaceBinding;
using agent_benches::ScholarRunService;
using framework::Json;
using testing_support::runTask;
using velmora::ScenarioRun;
using velmora::ScenarioRunRepositoryV2;

QCoro::Task<QString> scholarAccount() { co_return QStringLiteral("42"); }

class ScholarRunServiceTest : public testing_support::TempDirTest {
protected:
    ScholarBenchWorkspaceBinding binding(qint64 projectId = 7,
                                         const QString& folder = QStringLiteral("p7"),
                                         qint64 account = 42) const {
        return ScholarBenchWorkspaceBinding::create(account, projectId, QStringLiteral("项目"),
                                                    path(folder));
    }
    ScenarioRun reloaded(const ScenarioRun& run) {
        const QString dir = runTask(repository.runDirectoryPath(run));
        return *ScenarioRunRepositoryV2::loadRunNow(dir);
    }

    velmora::SessionStorage storage{path(QStringLiteral("sessions.db"))};
    ScenarioRunRepositoryV2 repository{velmora::ScopedRunRootResolver(
        scholarAccount, [this] { return path(QStringLiteral("data")); })};
    ScholarRunService service{repository, agent_benches::SessionStorageSessionSource(&storage)};
};

TEST_F(ScholarRunServiceTest, FirstLaunchCreatesASavedRunAndTheNextReusesIt) {
    const ScenarioRun created = runTask(service.openOrCreate(binding()));
    EXPECT_EQ(created.state, Json::parse(R"({"schemaVersion":"scholar_bench_run/v1",
                                             "scholarAuditLog":[]})"));
    EXPECT_EQ(created.workspacePath, path(QStringLiteral("p7")));
    EXPECT_EQ(created.benchId, QStringLiteral("scholar-bench"));
    EXPECT_EQ(created.scenarioVersion, QStringLiteral("0.2.0"));
    EXPECT_EQ(created.scenarioType, 9);
    EXPECT_EQ(created.projectId, 7);
    EXPECT_EQ(created.workspaceId, QStringLiteral("7"));
    EXPECT_EQ(created.ownerUserId, 42);
    EXPECT_EQ(created.context, Json::object({{"module", "scholar_bench"}}));
    EXPECT_EQ(created.hostContext["hostId"], "research-desktop");
    EXPECT_EQ(created.hostContext["dataClassification"], "research_sensitive");
    EXPECT_EQ(created.hostContext["workspacePath"], path(QStringLiteral("p7")).toStdString());
    EXPECT_EQ(reloaded(created).workspacePath, created.workspacePath);

    EXPECT_EQ(runTask(service.openOrCreate(binding())).runId, created.runId);
}

TEST_F(ScholarRunServiceTest, AnotherPathAccountVersionOrHostGetsANewRun) {
    const ScenarioRun first = runTask(service.openOrCreate(binding()));
    ScenarioRun otherVersion = first;
    otherVersion.scenarioVersion = QStringLiteral("0.1.9");
    ScenarioRun otherHost = first;
    otherHost.hostContext["hostId"] = "assistant-desktop";
    ScenarioRun noScope = first;
    noScope.metaSchemaVersion = 1;

    struct Case {
        const char* name;
        ScenarioRun run;
        ScholarBenchWorkspaceBinding binding;
        bool compatible;
    };
    const std::vector<Case> cases = {
        {"same", first, binding(), true},
        {"other path", first, binding(7, QStringLiteral("elsewhere")), false},
        {"other account", first, binding(7, QStringLiteral("p7"), 43), false},
        {"no account", first, binding(7, QStringLiteral("p7"), 0), true},
        {"other project", first, binding(8, QStringLiteral("p7")), false},
        {"other version", otherVersion, binding(), false},
        {"other host", otherHost, binding(), false},
        {"old schema", noScope, binding(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScholarRunService::isCompatible(c.run, c.binding), c.compatible) << c.name;
    }

    runTask(repository.saveRun(otherHost));
    const ScenarioRun fresh = runTask(service.openOrCreate(binding()));
    EXPECT_NE(fresh.runId, first.runId);
    EXPECT_NE(runTask(service.openOrCreate(binding(7, QStringLiteral("elsewhere")))).runId,
              fresh.runId);
}

TEST_F(ScholarRunServiceTest, NewerRunsOfOtherProjectsDoNotHideTheProjectsRun) {
    const ScenarioRun mine = runTask(service.openOrCreate(binding()));
    for (qint64 project = 100; project < 122; ++project) {
        runTask(service.openOrCreate(binding(project, QStringLiteral("p%1").arg(project))));
    }
    EXPECT_EQ(runTask(service.openOrCreate(binding())).runId, mine.runId);
}

TEST_F(ScholarRunServiceTest, AuditKeepsTheNewestTwoHundredObjectsAndTheOtherStateKeys) {
    ScenarioRun run = runTask(service.openOrCreate(binding()));
    Json log = Json::array();
    log.push_back("not an entry");
    for (int i = 0; i < 200; ++i) log.push_back(Json::object({{"n", i}}));
    Json state = run.state;
    state["scholarAuditLog"] = log;
    state["kept"] = true;
    run = run.copyWith({.state = state});

    const ScenarioRun updated =
        runTask(service.appendAudit(run, Json::object({{"sessionId", "s-1"}})));
    const Json& entries = updated.state["scholarAuditLog"];
    ASSERT_EQ(entries.size(), 200u);
    EXPECT_EQ(entries.front(), Json::object({{"n", 1}}));
    EXPECT_EQ(entries.back()["action"], "run.resumed");
    EXPECT_EQ(entries.back()["after"], Json::object({{"sessionId", "s-1"}}));
    EXPECT_TRUE(
        QDateTime::fromString(QString::fromStdString(entries.back()["at"]), Qt::ISODate).isValid());
    EXPECT_EQ(updated.state["kept"], true);
    EXPECT_EQ(updated.state["schemaVersion"], "scholar_bench_run/v1");
    EXPECT_EQ(reloaded(updated).state, updated.state);

    ScenarioRun broken = run.copyWith({.state = Json::object({{"scholarAuditLog", 5}})});
    EXPECT_THROW(runTask(service.appendAudit(broken, Json::object())), framework::StateError);
}

TEST_F(ScholarRunServiceTest, RecordsTheRuntimeAndRestoresOnlyAStoredSession) {
    ScenarioRun run = runTask(service.openOrCreate(binding()));
    EXPECT_FALSE(runTask(service.loadLastSession(run)));

    velmora::Session session = velmora::Session::create(QStringLiteral("对话"));
    storage.saveSession(session);
    run.lastError = QStringLiteral("earlier failure");
    run.status = velmora::ScenarioRunStatus::completed;
    const ScenarioRun recorded = runTask(service.persistRuntime(run, "sandbox-1", session.id));
    EXPECT_EQ(recorded.sandboxId, QStringLiteral("sandbox-1"));
    EXPECT_EQ(recorded.status, velmora::ScenarioRunStatus::draft);
    EXPECT_FALSE(recorded.lastError);
    const ScenarioRun stored = reloaded(recorded);
    EXPECT_EQ(stored.sessionId, session.id);
    EXPECT_FALSE(stored.lastError);

    const auto restored = runTask(service.loadLastSession(stored));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->title, QStringLiteral("对话"));

    const ScenarioRun gone = runTask(service.persistRuntime(stored, "sandbox-1", "deleted"));
    EXPECT_FALSE(runTask(service.loadLastSession(gone)));
}

// What the bench writes of its drafts into the run file, its next launch reads back whole: every
// field, the order, which was saved and where; kept for one session, none for another.
TEST_F(ScholarRunServiceTest, KeptDraftsReadBackFromTheRunFileForTheirSessionOnly) {
    agent_benches::ScholarDraftController drafts;
    const auto made = [](const char* type, const char* format, const QString& content) {
        agent_benches::ScholarArtifactDraft d;
        d.status = "final";
        d.artifactType = type;
        d.title = "心率 \"分布\" {x}";
        d.format = format;
        d.content = content;
        d.sources = {{"row/1_组/5_张/data.csv"}, {"processed/a b.csv"}};
        d.createdAt = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 123), Qt::UTC);
        return std::make_shared<const agent_benches::ScholarArtifactDraft>(std::move(d));
    };
    const auto report = made("analysis_report", "markdown", "# 结论\n\n\t心率平稳。\u2028");
    const auto chart = made("chart_spec", "json", R"({"type":"bar","series":[]})");
    runTask(drafts.open(report));
    runTask(drafts.open(chart));
    drafts.markSaved(report, "outputs/reports/r.md");

    const ScenarioRun run = runTask(service.openOrCreate(binding()));
    const ScenarioRun kept =
        ScholarRunService::withDrafts(run, "s-1", agent_benches::scholarStoredDraftsJson(drafts));
    runTask(service.save(kept));
    const ScenarioRun read = reloaded(kept);
    EXPECT_EQ(read.state["schemaVersion"], "scholar_bench_run/v1") << "the other keys stay";

    const QList<agent_benches::ScholarStoredDraft> back =
        agent_benches::scholarStoredDraftsFrom(ScholarRunService::draftsFor(read, "s-1"));
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(*back[0].draft, *report);
    EXPECT_EQ(back[0].savedPath, QStringLiteral("outputs/reports/r.md"));
    EXPECT_EQ(*back[1].draft, *chart);
    EXPECT_FALSE(back[1].savedPath);
    EXPECT_EQ(ScholarRunService::draftsFor(read, "s-2"), Json::array()) << "another session";
    EXPECT_EQ(ScholarRunService::draftsFor(run, "s-1"), Json::array()) << "none kept";
}

TEST(ScholarBenchWorkspaceBindingTest, RefusesBlankOrNonPositiveParts) {
    const auto made = ScholarBenchWorkspaceBinding::create(1, 5, "名", "/w/5");
    EXPECT_TRUE(made.isValid());
    EXPECT_EQ(made.subject.profileType, QStringLiteral("project"));
    EXPECT_EQ(made.subject.workspaceId, QStringLiteral("5"));
    EXPECT_EQ(made.hostId, QStringLiteral("research-desktop"));
    EXPECT_THROW(ScholarBenchWorkspaceBinding::create(1, 0, "名", "/w"),
                 velmora::InvalidArgumentError);
    EXPECT_THROW(ScholarBenchWorkspaceBinding::create(1, 5, " ", "/w"),
                 velmora::InvalidArgumentError);
    EXPECT_THROW(ScholarBenchWorkspaceBinding::create(1, 5, "名", "  "),
                 velmora::InvalidArgumentError);
}

}  // namespace
