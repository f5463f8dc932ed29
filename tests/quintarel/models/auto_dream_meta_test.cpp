#include "quintarel/models/auto_dream_meta.h"

#include <gtest/gtest.h>

#include "framework/core/clock.h"
#include "framework/core/json/json.h"

namespace quintarel {
namespace {

using framework::Json;

Json dreamJson(const char* text) { return Json::parse(text); }

TEST(AutoDreamMetaTest, WritesEveryKeyInOrderAndReadsItBack) {
    AutoDreamMeta meta;
    meta.activeRunId = QStringLiteral("run-7");
    meta.status = AutoDreamStatus::interrupted;
    meta.lastCompletedAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
    meta.lastScheduledFor = QDateTime::fromMSecsSinceEpoch(1'700'000'100'000);
    meta.lastPromptMessage = QStringLiteral("梦境已中断");
    meta.lastManifestHash = QStringLiteral("abc");
    meta.phaseCheckpoint = AutoDreamPhaseCheckpoint{
        "run-7", AutoDreamPhase::merging, QDateTime::fromMSecsSinceEpoch(1'700'000'200'000),
        QStringLiteral("合并"), Json{{"episodes", 3}}};
    meta.settings = {false, {"05:00"}};
    const Json j = meta.toJson();
    EXPECT_EQ(j.dump(),
              R"({"activeRunId":"run-7","status":"interrupted","lastCompletedAt":1700000000000,)"
              R"("lastScheduledFor":1700000100000,"lastPromptMessage":"梦境已中断",)"
              R"("lastManifestHash":"abc","phaseCheckpoint":{"runId":"run-7","phase":"merging",)"
              R"("updatedAt":1700000200000,"note":"合并","details":{"episodes":3}},)"
              R"("settings":{"enabled":false,"triggerTimes":["05:00"]}})");
    EXPECT_EQ(AutoDreamMeta::fromJson(j), meta);
    EXPECT_EQ(
        AutoDreamMeta().toJson().dump(),
        R"({"activeRunId":null,"status":"idle","lastCompletedAt":null,)"
        R"("lastScheduledFor":null,"lastPromptMessage":null,"lastManifestHash":null,)"
        R"("phaseCheckpoint":null,"settings":{"enabled":true,"triggerTimes":["06:00","20:00"]}})");
}

TEST(AutoDreamMetaTest, ReadsLenientlyWhereTheFormAllowsIt) {
    const AutoDreamMeta meta = AutoDreamMeta::fromJson(dreamJson(
        R"({"status":"never-heard-of","lastCompletedAt":1700000000000.9,
            "lastScheduledFor":9000000000000000000,
            "phaseCheckpoint":[1],"settings":"on"})"));
    EXPECT_EQ(meta.status, AutoDreamStatus::idle);
    EXPECT_EQ(meta.lastCompletedAt, QDateTime::fromMSecsSinceEpoch(1'700'000'000'000));
    EXPECT_FALSE(meta.lastScheduledFor);
    EXPECT_FALSE(meta.phaseCheckpoint);
    EXPECT_EQ(meta.settings, AutoDreamSettings());
}

TEST(AutoDreamMetaTest, SettingsKeepOnlyWellFormedTriggerTimes) {
    struct Case {
        const char* json;
        bool enabled;
        QStringList times;
    };
    const QStringList defaults = {"06:00", "20:00"};
    const Case cases[] = {
        {R"({})", true, defaults},
        {R"({"enabled":0,"triggerTimes":["7:00","25:70",8,"08:15x","09:30"]})",
         false,
         {"25:70", "09:30"}},
        {R"({"enabled":1,"triggerTimes":["bad"]})", true, defaults},
        // A line break after the time is not part of the form.
        {R"({"triggerTimes":["06:00\n","07:00","\n08:00"]})", true, {"07:00"}},
        {R"({"enabled":2,"triggerTimes":"06:00"})", false, defaults},
        {R"({"enabled":null})", true, defaults},
        {R"({"enabled":true})", true, defaults},
    };
    for (const Case& c : cases) {
        const AutoDreamSettings settings = AutoDreamSettings::fromJson(dreamJson(c.json));
        EXPECT_EQ(settings.enabled, c.enabled) << c.json;
        EXPECT_EQ(settings.triggerTimes, c.times) << c.json;
    }
}

TEST(AutoDreamMetaTest, AMemberOfTheWrongKindFailsTheRead) {
    for (const char* text :
         {R"({"status":3})", R"({"activeRunId":true})", R"({"lastPromptMessage":{}})",
          R"({"settings":{"enabled":"yes"}})", R"({"phaseCheckpoint":{"phase":7}})"}) {
        EXPECT_THROW(AutoDreamMeta::fromJson(dreamJson(text)), framework::JsonDecodeError) << text;
    }
}

TEST(AutoDreamMetaTest, CheckpointFillsWhatIsMissing) {
    const QDateTime now = QDateTime(QDate(2024, 5, 1), QTime(9, 0));
    framework::Clock::setFixed(now);
    const AutoDreamPhaseCheckpoint bare = AutoDreamPhaseCheckpoint::fromJson(
        dreamJson(R"({"phase":"not-a-phase","updatedAt":"soon","details":"{\"a\":1}"})"));
    framework::Clock::setFixed(std::nullopt);
    EXPECT_EQ(bare.runId, "");
    EXPECT_EQ(bare.phase, AutoDreamPhase::preflight);
    EXPECT_EQ(bare.updatedAt, now);
    EXPECT_FALSE(bare.note);
    EXPECT_EQ(bare.details, dreamJson(R"({"a":1})"));
    EXPECT_EQ(AutoDreamPhaseCheckpoint::fromJson(dreamJson(R"({"details":"not json"})")).details,
              Json::object());
}

TEST(AutoDreamMetaTest, NamesRoundTripAndUnknownNamesFallBack) {
    for (int i = 0; i <= int(AutoDreamStatus::disabled); ++i)
        EXPECT_EQ(autoDreamStatusFromName(autoDreamStatusName(AutoDreamStatus(i))),
                  AutoDreamStatus(i));
    for (int i = 0; i <= int(AutoDreamPhase::failed); ++i)
        EXPECT_EQ(autoDreamPhaseFromName(autoDreamPhaseName(AutoDreamPhase(i))), AutoDreamPhase(i));
    EXPECT_EQ(autoDreamStatusName(AutoDreamStatus::materializing), "materializing");
    EXPECT_EQ(autoDreamPhaseName(AutoDreamPhase::actionizing), "actionizing");
    for (int i = 0; i <= int(AutoDreamSyncStatus::skipped); ++i)
        EXPECT_EQ(autoDreamSyncStatusFromName(autoDreamSyncStatusName(AutoDreamSyncStatus(i))),
                  AutoDreamSyncStatus(i));
    EXPECT_EQ(autoDreamSyncStatusFromName("uploaded"), AutoDreamSyncStatus::pending);
    EXPECT_EQ(autoDreamStatusText(AutoDreamStatus::completed), "AutoDreamStatus.completed");
    EXPECT_EQ(autoDreamPhaseText(AutoDreamPhase::replay), "AutoDreamPhase.replay");
    EXPECT_EQ(autoDreamSyncStatusText(AutoDreamSyncStatus::synced), "AutoDreamSyncStatus.synced");
    EXPECT_EQ(autoDreamStatusFromName("Completed"), AutoDreamStatus::idle);
    EXPECT_EQ(autoDreamPhaseFromName(""), AutoDreamPhase::preflight);
}

TEST(AutoDreamMetaTest, TheNextWindowStartIsWrittenOnlyWhenSetAndReadBack) {
    AutoDreamMeta meta;
    EXPECT_FALSE(meta.toJson().contains("nextSince"));
    meta.nextSince = QDateTime::fromMSecsSinceEpoch(1'700'000'000'001);
    const Json j = meta.toJson();
    EXPECT_EQ(j.back(), Json(1'700'000'000'001));
    EXPECT_EQ(AutoDreamMeta::fromJson(j), meta);
    EXPECT_FALSE(AutoDreamMeta::fromJson(dreamJson(R"({"nextSince":"later"})")).nextSince);
}

TEST(AutoDreamMetaTest, CopyWithReplacesOnlyWhatItIsGiven) {
    AutoDreamMeta meta;
    meta.activeRunId = QStringLiteral("run-1");
    meta.lastPromptMessage = QStringLiteral("旧消息");
    meta.settings = {false, {"07:30"}};
    const AutoDreamMeta changed = meta.copyWith(
        {.status = AutoDreamStatus::scheduled, .nextSince = QDateTime::fromMSecsSinceEpoch(5)});
    EXPECT_EQ(changed.activeRunId, "run-1");
    EXPECT_EQ(changed.lastPromptMessage, "旧消息");
    EXPECT_EQ(changed.settings, meta.settings);
    EXPECT_EQ(changed.status, AutoDreamStatus::scheduled);
    EXPECT_EQ(changed.nextSince, QDateTime::fromMSecsSinceEpoch(5));
    EXPECT_FALSE(meta.copyWith({.activeRunId = "run-2", .clearActiveRunId = true}).activeRunId);
    EXPECT_EQ(meta.copyWith({.activeRunId = "run-2"}).activeRunId, "run-2");

    const AutoDreamSettings settings = meta.settings.copyWith(true);
    EXPECT_TRUE(settings.enabled);
    EXPECT_EQ(settings.triggerTimes, QStringList{"07:30"});
    EXPECT_EQ(settings.copyWith(std::nullopt, QStringList{"08:00"}).triggerTimes,
              QStringList{"08:00"});
}

}  // namespace
}  // namespace quintarel
