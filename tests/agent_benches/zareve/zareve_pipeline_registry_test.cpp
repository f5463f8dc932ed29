#include "agent_benches/zareve/zareve_pipeline_registry.h"

#include <gtest/gtest.h>

#include <functional>

#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "framework/core/errors.h"
#include "support/run_task.h"

namespace agent_benches {
namespace {

using testing_support::runTask;

Json registryEntry(const std::string& id, const std::string& specialty) {
    return Json::parse(R"({"pipelineId": ")" + id + R"(", "pipelineVersion": "1.2.3",
        "executionLockId": "lock-a", "specialtyId": ")" +
                       specialty + R"(",
        "stages": ["normalize"], "inputKinds": ["approved-source-set"], "parameterKeys": [],
        "runnerKind": "externalWorker", "hostScopes": ["assistant-desktop"],
        "requiredCapabilities": ["python-worker"], "quota": {"maxConcurrentJobs": 2},
        "artifactKinds": ["bundle"], "developmentEnabled": true, "remoteDispatchEnabled": true,
        "remoteDisabledReason": "未开放。", "publishes": false})");
}

Json registryRoot() {
    Json root = Json::object();
    root["schemaVersion"] = "zareve-pipeline-registry/v1";
    root["registryVersion"] = "1";
    root["entries"] = Json::array(
        {registryEntry("cardio-a", "cardiology"), registryEntry("neuro-a", "neurology")});
    return root;
}

QString registryError(const Json& root) {
    try {
        ZarevePipelineRegistry::fromJsonString(QByteArray::fromStdString(root.dump()));
    } catch (const ZareveFormatError& e) {
        return e.code();
    }
    return {};
}

TEST(ZarevePipelineRegistryTest, RejectsTheWholeRegistryOnAnyDeviation) {
    const struct {
        const char* what;
        std::function<void(Json&)> change;
        QString code;
    } cases[] = {
        {"valid", [](Json&) {}, ""},
        {"root list", [](Json& r) { r = Json::array(); }, "zareve_pipeline_registry.invalid_root"},
        {"extra root key", [](Json& r) { r["x"] = 1; },
         "zareve_pipeline_registry.unknown_or_missing_field"},
        {"version", [](Json& r) { r["schemaVersion"] = "zareve-pipeline-registry/v2"; },
         "zareve_pipeline_registry.unsupported_version"},
        {"registry version", [](Json& r) { r["registryVersion"] = " "; },
         "zareve_pipeline_registry.registryVersion"},
        {"no entries", [](Json& r) { r["entries"] = Json::array(); },
         "zareve_pipeline_registry.entries_required"},
        {"entry key", [](Json& r) { r["entries"][0].erase("stages"); },
         "zareve_pipeline_registry.unknown_or_missing_field"},
        {"quota key", [](Json& r) { r["entries"][0]["quota"]["burst"] = 1; },
         "zareve_pipeline_registry.unknown_or_missing_field"},
        {"pipeline id", [](Json& r) { r["entries"][0]["pipelineId"] = "Cardio"; },
         "zareve_pipeline_registry.pipelineId"},
        {"pre-release", [](Json& r) { r["entries"][0]["pipelineVersion"] = "1.2.3-beta"; },
         "zareve_pipeline_registry.pipelineVersion"},
        {"two groups", [](Json& r) { r["entries"][0]["pipelineVersion"] = "1.2"; },
         "zareve_pipeline_registry.pipelineVersion"},
        {"empty stages", [](Json& r) { r["entries"][0]["stages"] = Json::array(); },
         "zareve_pipeline_registry.stages"},
        {"repeated stage",
         [](Json& r) {
             r["entries"][0]["stages"] = {"a", "a"};
         },
         "zareve_pipeline_registry.stages"},
        {"blank parameter", [](Json& r) { r["entries"][0]["parameterKeys"] = {" "}; },
         "zareve_pipeline_registry.parameterKeys"},
        {"runner", [](Json& r) { r["entries"][0]["runnerKind"] = "localProcess"; },
         "zareve_pipeline_registry.runnerKind"},
        {"no jobs", [](Json& r) { r["entries"][0]["quota"]["maxConcurrentJobs"] = 0; },
         "zareve_pipeline_registry.quota.maxConcurrentJobs"},
        {"half job", [](Json& r) { r["entries"][0]["quota"]["maxConcurrentJobs"] = 1.5; },
         "zareve_pipeline_registry.quota.maxConcurrentJobs"},
        {"flag text", [](Json& r) { r["entries"][0]["developmentEnabled"] = "yes"; },
         "zareve_pipeline_registry.developmentEnabled"},
        {"publishes", [](Json& r) { r["entries"][1]["publishes"] = true; },
         "zareve_pipeline_registry.invalid_deployment_state"},
        {"same id and version", [](Json& r) { r["entries"][1]["pipelineId"] = "cardio-a"; },
         "zareve_pipeline_registry.duplicate_entry"},
        {"same specialty", [](Json& r) { r["entries"][1]["specialtyId"] = "cardiology"; },
         "zareve_pipeline_registry.duplicate_entry"},
    };
    for (const auto& c : cases) {
        Json root = registryRoot();
        c.change(root);
        EXPECT_EQ(registryError(root), c.code) << c.what;
    }
    EXPECT_THROW(ZarevePipelineRegistry::fromJsonString("{"), framework::JsonTypeError);
}

TEST(ZarevePipelineRegistryTest, TheBundledRegistryGivesTheNotices) {
    const auto registry = runTask(ZarevePipelineRegistry::load());
    ASSERT_FALSE(registry.entries().isEmpty());
    const auto& cardiology = registry.requireForSpecialty("cardiology");
    EXPECT_EQ(cardiology.key(), cardiology.pipelineId + ":" + cardiology.pipelineVersion);
    EXPECT_FALSE(cardiology.publishes);
    EXPECT_EQ(registry.normalizeAvailabilityNotice("cardiology"),
              cardiology.remoteDisabledReason + " 当前平台需要已部署的远端 Python worker。");
    EXPECT_EQ(registry.normalizeAvailabilityNotice("my-own-specialty"),
              "此自定义专类尚未登记 SpecialtyProfile 与 Pipeline；当前仅支持来源整理和本地草稿。");
    try {
        registry.requireForSpecialty("my-own-specialty");
        ADD_FAILURE() << "an unregistered specialty has a pipeline";
    } catch (const framework::StateError& e) {
        EXPECT_STREQ(e.what(), "zareve_pipeline_specialty_not_allowed");
    }
}

}  // namespace
}  // namespace agent_benches
