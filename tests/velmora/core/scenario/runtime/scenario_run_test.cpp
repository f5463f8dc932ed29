#include "velmora/core/scenario/runtime/scenario_run.h"

#include <gtest/gtest.h>

#include <QSet>

#include "framework/core/json/json.h"
#include "velmora/core/scenario/velmic_scenario.h"

namespace {

using framework::Json;
using velmora::ProfileKey;
using velmora::ScenarioRun;

Json parsed(const char* text) { return framework::json::parse(QByteArray(text)); }

ScenarioRun fullRun() {
    ScenarioRun run;
    run.runId = QStringLiteral("r-1");
    run.scenarioId = QStringLiteral("decision-bench");
    run.scenarioVersion = QStringLiteral("1.2.0");
    run.runtimeScope = velmora::ScenarioRuntimeScope::account;
    run.ownerUserId = 42;
    run.product = 3;
    run.host = QStringLiteral("research-desktop");
    run.hostContext = parsed(R"({"audit":{"digest":"d"}})");
    run.sessionId = QStringLiteral("s-1");
    run.workspacePath = QStringLiteral("/tmp/w");
    run.status = velmora::ScenarioRunStatus::waitingInput;
    run.context = parsed(R"({"workflowStage":"creative-workbench"})");
    run.formState = parsed(R"({"a":1})");
    run.state = parsed(R"({"schema":"v1","drafts":[1.5,"x"]})");
    run.createdAt = velmora::MicroDateTime{1767225600000001, true};
    run.updatedAt = velmora::MicroDateTime{1767225601250000, false};
    run.lastError = QStringLiteral("boom");
    run.metaSchemaVersion = 2;
    run.scope = velmora::ScenarioRunScope::patient;
    run.benchId = QStringLiteral("decision");
    run.scenarioType = 4;
    run.profileKey = ProfileKey{3, 15, QStringLiteral("张三")};
    run.patients = {
        velmora::SubjectEntry{ProfileKey{0, 15, {}}, QStringLiteral("lead"), run.createdAt}};
    run.outputsSummary = parsed(R"({"n":2})");
    run.syncState = velmora::RunSyncState{};
    run.lifecycle = velmora::RunLifecycle{run.createdAt, 2, run.updatedAt, {}, {}};
    return run;
}

TEST(ScenarioRunTest, WritesBothFilesInTheirKeyOrderAndReadsThemBackEqual) {
    const ScenarioRun run = fullRun();
    const Json runFile = run.toRunJson();
    const Json stateFile = run.toStateJson();
    QStringList runKeys, stateKeys;
    for (const auto& [key, value] : runFile.items()) runKeys << QString::fromStdString(key);
    for (const auto& [key, value] : stateFile.items()) stateKeys << QString::fromStdString(key);
    EXPECT_EQ(runKeys.join(u','),
              "runId,scenarioId,scenarioVersion,runtimeScope,ownerUserId,product,host,hostContext,"
              "sessionId,workspacePath,status,launchArgs,scenarioSnapshot,context,formState,state,"
              "createdAt,updatedAt,lastError,metaSchemaVersion,scope,benchId,scenarioType,"
              "profileKey,patients,outputsSummary,syncState,lifecycle");
    EXPECT_EQ(stateKeys.join(u','),
              "runId,scenarioId,status,runtimeScope,sessionId,sandboxId,ownerUserId,product,host,"
              "hostContext,workspacePath,context,formState,state,updatedAt,lastError,"
              "metaSchemaVersion,scope,benchId,scenarioType,profileKey,patients,outputsSummary,"
              "syncState,lifecycle");
    EXPECT_EQ(runFile["status"], "waitingInput");
    EXPECT_EQ(runFile["createdAt"], "2026-01-01T00:00:00.000001Z");
    EXPECT_TRUE(stateFile["sandboxId"].is_null());
    EXPECT_FALSE(runFile.contains("sandboxId"));
    EXPECT_EQ(runFile["lifecycle"].dump(),
              R"({"openedAt":"2026-01-01T00:00:00.000001Z","pausedCount":2,"lastPausedAt":")" +
                  run.updatedAt.toIsoString().toStdString() + R"("})");
    EXPECT_EQ(runFile["syncState"].dump(), R"({"status":"localOnly"})");

    const ScenarioRun back = ScenarioRun::fromJson(runFile, stateFile);
    EXPECT_EQ(back, run);
    EXPECT_EQ(back.profileKey->userId, 3);
    EXPECT_EQ(back.profileKey->profileName, QStringLiteral("张三"));
}

TEST(ScenarioRunTest, RefusesARunWithoutTextIdsOrWithAMistypedTextField) {
    for (const char* text : {R"({"scenarioId":"s"})", R"({"runId":7,"scenarioId":"s"})",
                             R"({"runId":"r","scenarioId":"s","workspaceId":12})",
                             R"({"runId":"r","scenarioId":"s","lastError":{}})"}) {
        EXPECT_THROW(ScenarioRun::fromJson(parsed(text), std::nullopt), framework::JsonTypeError)
            << text;
    }
    EXPECT_THROW(ScenarioRun::fromJson(Json::array(), std::nullopt), framework::JsonTypeError);
}

TEST(ScenarioRunTest, ReadsRunKeysFromTheRunFileAndTheMutableStateFromTheStateFile) {
    const Json runFile = parsed(R"({"runId":"r","scenarioId":"s","status":"paused",
        "formState":{"fromRun":true},"state":{"fromRun":true},"ownerUserId":"12",
        "projectId":1.5,"product":true,"benchId":"b","outputsSummary":{"from":"run"}})");
    const ScenarioRun run = ScenarioRun::fromJson(
        runFile, parsed(R"({"status":"completed","runId":"other","ownerUserId":99,
            "state":{"formState":{"a":1},"uiState":{"u":1},"stepState":7},
            "uiState":{"top":true},"benchId":"ignored","metaSchemaVersion":"2",
            "outputsSummary":{"from":"state"}})"));
    EXPECT_EQ(run.runId, QStringLiteral("r"));
    EXPECT_EQ(run.status, velmora::ScenarioRunStatus::paused);
    EXPECT_EQ(run.ownerUserId, 12);
    EXPECT_EQ(run.projectId, std::nullopt);
    EXPECT_EQ(run.product, std::nullopt);
    EXPECT_EQ(run.formState, parsed(R"({"a":1})"));
    EXPECT_EQ(run.uiState, parsed(R"({"top":true})"));
    EXPECT_EQ(run.stepState, Json::object());
    EXPECT_EQ(run.benchId, QStringLiteral("b"));
    EXPECT_EQ(run.metaSchemaVersion, 2);
    EXPECT_EQ(run.outputsSummary, parsed(R"({"from":"state"})"));
}

// Before: a run whose second write failed lost its whole state.
TEST(ScenarioRunTest, WithoutAStateFileTakesTheStateFromTheRunFileButNotWithAnEmptyOne) {
    const Json runFile = parsed(R"({"runId":"r","scenarioId":"s","formState":{"a":1},
        "state":{"drafts":2,"uiState":{"screen":"one"}}})");
    const ScenarioRun missing = ScenarioRun::fromJson(runFile, std::nullopt);
    EXPECT_EQ(missing.formState, parsed(R"({"a":1})"));
    EXPECT_EQ(missing.uiState, parsed(R"({"screen":"one"})"));
    EXPECT_EQ(missing.state["drafts"], 2);
    const ScenarioRun invalid = ScenarioRun::fromJson(runFile, Json::object());
    EXPECT_EQ(invalid.formState, Json::object());
    EXPECT_EQ(invalid.state, Json::object());
}

TEST(ScenarioRunTest, FallsBackOnUnknownNamesAndMissingTimes) {
    const auto before = velmora::MicroDateTime::now();
    const ScenarioRun run = ScenarioRun::fromJson(
        parsed(R"({"runId":"r","scenarioId":"s","status":"unknown","scope":"Account",
                   "updatedAt":"not a time"})"),
        std::nullopt);
    EXPECT_EQ(run.status, velmora::ScenarioRunStatus::draft);
    EXPECT_EQ(run.runtimeScope, velmora::ScenarioRuntimeScope::system);
    EXPECT_EQ(run.scope, std::nullopt);
    EXPECT_EQ(run.metaSchemaVersion, 1);
    // A corrupt time sorts the run last, not first.
    EXPECT_EQ(run.updatedAt.microsSinceEpoch, 0);
    EXPECT_GE(run.createdAt.microsSinceEpoch, before.microsSinceEpoch);
    EXPECT_EQ(velmora::scenarioRunScopeFromName(Json("patient")),
              velmora::ScenarioRunScope::patient);
    EXPECT_EQ(velmora::scenarioRunScopeFromName(Json(" account")), std::nullopt);
    EXPECT_EQ(velmora::toString(velmora::ScenarioRunStatus::waitingInput),
              QStringLiteral("ScenarioRunStatus.waitingInput"));
}

TEST(ScenarioRunTest, ProfileKeysReadAliasesAndCompareByTheNormalisedProfileId) {
    const auto subject = ProfileKey::fromJson(parsed(R"({"subjectId":"15"})"));
    ASSERT_TRUE(subject);
    EXPECT_EQ(subject->userId, 0);
    EXPECT_EQ(subject->profileId, 15);
    EXPECT_EQ(subject->profileName, QString());
    const auto userOnly = ProfileKey::fromJson(parsed(R"({"userId":3})"));
    ASSERT_TRUE(userOnly);
    EXPECT_FALSE(userOnly->isValid());
    EXPECT_FALSE(ProfileKey::fromJson(parsed(R"({"profileName":"x"})")));
    EXPECT_FALSE(ProfileKey::fromJson(Json("15")));
    EXPECT_EQ((ProfileKey{1, 0, {}}), (ProfileKey{2, -4, {}}));
    EXPECT_EQ((ProfileKey{1, 7, {}}), (ProfileKey{9, 7, QStringLiteral("n")}));
    EXPECT_EQ(qHash(ProfileKey{1, 0, {}}), qHash(ProfileKey{2, -4, {}}));
    EXPECT_EQ((ProfileKey{1, -4, {}}).toString(), QStringLiteral("ProfileKey(0)"));

    const ScenarioRun run = ScenarioRun::fromJson(
        parsed(R"({"runId":"r","scenarioId":"s","subjectKey":{"archiveId":8,"patientName":"p"},
            "patients":[{"subjectKey":{"profileId":8}},{"role":"x"},3,
                        {"profileKey":{"profileId":9},"joinedAt":"2026-01-01T00:00:00Z"}]})"),
        parsed(R"({"profileKey":{"profileId":1}})"));
    EXPECT_EQ(run.profileKey->profileId, 8);
    EXPECT_EQ(run.profileKey->profileName, QStringLiteral("p"));
    ASSERT_EQ(run.patients.size(), 2);
    EXPECT_EQ(run.patients[1].profileKey.profileId, 9);
    EXPECT_TRUE(run.patients[1].joinedAt.isUtc);
}

TEST(ScenarioRunTest, CompanionsLeaveOutZeroCountsAndReadDefaults) {
    EXPECT_EQ(velmora::RunLifecycle{}.toJson().dump(),
              R"({"openedAt":")" + velmora::MicroDateTime{}.toIsoString().toStdString() + R"("})");
    EXPECT_FALSE(velmora::RunLifecycle::fromJson(parsed(R"({"pausedCount":2})")));
    const auto sync = velmora::RunSyncState::fromJson(parsed(R"({"pendingCount":"3"})"));
    ASSERT_TRUE(sync);
    EXPECT_EQ(sync->status, QStringLiteral("localOnly"));
    EXPECT_EQ(sync->pendingCount, 3);
    EXPECT_FALSE(velmora::RunSyncState::fromJson(Json("localOnly")));
}

TEST(ScenarioRunTest, CopyWithKeepsWhatIsNotGivenAndClearsTheErrorOnlyWhenAsked) {
    const ScenarioRun run = fullRun();
    const ScenarioRun paused = run.copyWith({.status = velmora::ScenarioRunStatus::paused});
    EXPECT_EQ(paused.status, velmora::ScenarioRunStatus::paused);
    EXPECT_EQ(paused.lastError, run.lastError);
    EXPECT_EQ(paused.sessionId, run.sessionId);
    const ScenarioRun cleared =
        run.copyWith({.workspacePath = QStringLiteral("/w2"), .clearLastError = true});
    EXPECT_EQ(cleared.lastError, std::nullopt);
    EXPECT_EQ(cleared.workspacePath, QStringLiteral("/w2"));
    EXPECT_EQ(cleared.status, run.status);
}

TEST(ScenarioRunTest, ContentHashIsTheSha256OfTheCompactDefinitionInInsertionOrder) {
    velmora::VelmicScenario scenario;
    scenario.id = QStringLiteral("s");
    scenario.version = QStringLiteral("1.0.0");
    scenario.location = QStringLiteral("/x/SCENARIO.md");
    scenario.content = QStringLiteral("你好");
    scenario.ui = parsed(R"({"b":1.0,"a":[]})");
    // sha256 of {"id":"s","version":"1.0.0","location":"/x/SCENARIO.md","content":"你好",
    // "output":null,"ui":{"b":1.0,"a":[]},"workflow":null}
    EXPECT_EQ(ScenarioRun::computeScenarioContentHash(scenario),
              QStringLiteral("0fd34d2f8fd0f98ddb28e17870edca814473976460df2660a1a0acf91704769c"));
}

}  // namespace
