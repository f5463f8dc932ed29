#include "solution/core/solution_catalogue.h"

#include <gtest/gtest.h>

#include "support/local_time_zone.h"

namespace {

using framework::Json;
using namespace solution;

const char* const kVersion = R"({"solutionVersionId":"v-1","solutionId":"sol-att","version":"1.0.0",
  "steps":[{"stepId":"s1","toolId":"t1","name":"Stroop","type":"assessment",
            "estimatedMinutes":"15"},
           {"stepId":"s2","toolId":"t2","name":"Quiz","required":false,"estimatedMinutes":"x"}],
  "availableNormProfileIds":["np-adult"],"supportedTimepoints":["T0","t1"],
  "publishedAt":"2025-01-02T03:04:05Z"})";

TEST(SolutionCatalogue, VersionWithoutRulesOrRequirementsTakesTheirDefaults) {
    const DigitalSolutionVersion v = DigitalSolutionVersion::fromJson(Json::parse(kVersion));
    EXPECT_EQ(v.executionRules, ExecutionRules{});
    EXPECT_TRUE(v.executionRules.allowPause && v.executionRules.allowResume);
    EXPECT_FALSE(v.executionRules.segmented);
    EXPECT_TRUE(v.executionRules.requiresAllRequiredTools);
    EXPECT_EQ(v.deviceRequirements.orientation, "landscape");
    EXPECT_FALSE(v.deviceRequirements.requiresAudio);
    EXPECT_TRUE(v.deviceRequirements.allowedDeviceProfiles.isEmpty());
    EXPECT_EQ(v.deviceRequirements.minimumRefreshRate, std::nullopt);
    ASSERT_EQ(v.steps.size(), 2);
    EXPECT_TRUE(v.steps[0].required);
    EXPECT_EQ(v.steps[0].estimatedMinutes, 15);
    EXPECT_EQ(v.steps[0].type, DigitalToolType::assessment);
    EXPECT_FALSE(v.steps[1].required);
    EXPECT_EQ(v.steps[1].estimatedMinutes, 0);
    EXPECT_EQ(v.supportedTimepoints,
              (QList<AssessmentTimepoint>{AssessmentTimepoint::t0, AssessmentTimepoint::unknown}));
}

TEST(SolutionCatalogue, VersionWritesEveryKeyInTableOrderAndReadsBack) {
    for (const char* zone : {"UTC", "Asia/Shanghai"}) {
        testing_support::LocalTimeZone tz(zone);
        const DigitalSolutionVersion v = DigitalSolutionVersion::fromJson(Json::parse(kVersion));
        const Json out = v.toJson();
        QStringList keys;
        for (auto it = out.begin(); it != out.end(); ++it)
            keys.append(QString::fromStdString(it.key()));
        EXPECT_EQ(keys, QStringList({"solutionVersionId", "solutionId", "version", "steps",
                                     "executionRules", "reportTemplateId",
                                     "availableNormProfileIds", "supportedTimepoints",
                                     "deviceRequirements", "releaseNote", "publishedAt"}));
        EXPECT_EQ(out["publishedAt"], "2025-01-02T03:04:05.000Z") << zone;
        EXPECT_EQ(out["supportedTimepoints"], Json::parse(R"(["T0","unknown"])"));
        EXPECT_EQ(out["deviceRequirements"]["minimumRefreshRate"], Json());
        EXPECT_EQ(out["steps"][0]["executionTarget"], Json());
        EXPECT_EQ(DigitalSolutionVersion::fromJson(out), v);
    }
}

TEST(SolutionCatalogue, RefusesWhatTheRulesRefuse) {
    Json noPublished = Json::parse(kVersion);
    noPublished.erase("publishedAt");
    EXPECT_THROW(DigitalSolutionVersion::fromJson(noPublished), framework::JsonDecodeError);
    const char* const refused[] = {
        R"({"solutionCode":"A","name":"n"})",                                  // required text
        R"({"solutionId":1,"solutionCode":"A","name":"n"})",                   // text of a number
        R"({"solutionId":"s","solutionCode":"A","name":"n","toolTypes":{}})",  // not a list
        R"({"solutionId":"s","solutionCode":"A","name":"n","status":3})",      // enumeration kind
        R"({"solutionId":"s","solutionCode":"A","name":"n","updatedAt":""})",
    };
    for (const char* json : refused) {
        EXPECT_THROW(DigitalSolution::fromJson(Json::parse(json)), framework::JsonDecodeError)
            << json;
    }
    Json badRules = Json::parse(kVersion);
    badRules["executionRules"] = Json::array();
    EXPECT_THROW(DigitalSolutionVersion::fromJson(badRules), framework::FormatError);
    badRules["executionRules"] = Json::parse(R"({"allowPause":1})");
    EXPECT_THROW(DigitalSolutionVersion::fromJson(badRules), framework::JsonTypeError);
}

TEST(SolutionCatalogue, ToolTypesKeepUnlistedTextsAsUnknown) {
    const DigitalSolution s = DigitalSolution::fromJson(Json::parse(
        R"({"solutionId":"s","solutionCode":"A","name":"n","toolTypes":["questionnaire","vr"],
            "status":"draft"})"));
    EXPECT_EQ(s.toolTypes,
              (QList<DigitalToolType>{DigitalToolType::questionnaire, DigitalToolType::unknown}));
    EXPECT_EQ(s.status, DigitalSolutionStatus::unknown);
    EXPECT_EQ(s.toJson()["toolTypes"], Json::parse(R"(["questionnaire","unknown"])"));
    EXPECT_EQ(s.toJson()["status"], "unknown");
    EXPECT_EQ(s.toJson()["description"], Json());
}

TEST(SolutionCatalogue, SnapshotAndBindingDefaults) {
    const SolutionSnapshot snap = SolutionSnapshot::fromJson(Json::parse(
        R"({"snapshotId":"snap","solutionId":"s","solutionVersionId":"v","version":"1",
            "reportTemplateVersion":"rt-1@3","qualityRuleVersion":"qc-2025.1",
            "createdAt":1735689600000,"groupId":"7","timepoint":"T2",
            "normStrategy":"specified"})"));
    EXPECT_EQ(snap.status, "active");
    EXPECT_EQ(snap.createdBy, 0);
    EXPECT_EQ(snap.groupId, 7);
    EXPECT_EQ(snap.projectId, std::nullopt);
    EXPECT_EQ(snap.timepoint, AssessmentTimepoint::t2);
    EXPECT_EQ(snap.normStrategy, NormStrategy::specified);
    EXPECT_EQ(snap.toJson()["createdAt"], "2025-01-01T00:00:00.000Z");
    EXPECT_EQ(SolutionSnapshot::fromJson(snap.toJson()), snap);

    const SolutionBinding b = SolutionBinding::fromJson(
        Json::parse(R"({"bindingId":"b","snapshotId":"snap","scope":"group",
                        "status":"in_progress"})"));
    EXPECT_EQ(b.scope, SolutionBindingScope::group);
    EXPECT_EQ(b.status, SolutionBindingStatus::inProgress);
    EXPECT_EQ(b.toJson().dump(),
              R"({"bindingId":"b","snapshotId":"snap","scope":"group","projectId":null,)"
              R"("groupId":null,"memberId":null,"timepoint":"unknown","normStrategy":"unknown",)"
              R"("status":"in_progress","assignedBy":null,"assignedAt":null,"validFrom":null,)"
              R"("validTo":null})");
}

}  // namespace
