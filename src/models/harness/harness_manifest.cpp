#include "models/harness/harness_manifest.h"

#include "framework/core/json/json_fields.h"
#include "models/harness/harness_values.h"

namespace models {

namespace {

using framework::Json;
using framework::json::readWith;
namespace r = harness_read;
using Manifest = HarnessManifest;

constexpr auto kManifestFields = framework::json::fields<Manifest>(
    "HarnessManifest", readWith("notModified", &Manifest::notModified, r::boolFalse),
    readWith("manifestVersion", &Manifest::manifestVersion, &r::textOrNone),
    readWith("product", &Manifest::product, &r::intOrNone),
    readWith("layer", &Manifest::layer, &r::textOrNone),
    readWith("clientPlatform", &Manifest::clientPlatform, &r::textOrNone),
    readWith("executionProfile", &Manifest::executionProfile, &r::textOrNone),
    readWith("languageType", &Manifest::languageType, &r::intOrNone),
    readWith("ttlSeconds", &Manifest::ttlSeconds, &r::intOrNone),
    readWith("sign", &Manifest::sign, &r::textOrNone),
    readWith("plugins", &Manifest::plugins, &r::recordList<HarnessPluginItem>),
    readWith("skills", &Manifest::skills, &r::recordList<HarnessSkillItem>),
    readWith("scenarios", &Manifest::scenarios, &r::recordList<HarnessScenarioItem>),
    readWith("agentPolicies", &Manifest::agentPolicies, &r::recordList<HarnessAgentPolicy>),
    readWith("kbs", &Manifest::kbs, &r::recordList<HarnessKbItem>),
    readWith("skippedItems", &Manifest::skippedItems, &r::recordList<HarnessSkippedItem>));

}  // namespace

HarnessManifest HarnessManifest::fromJson(const Json& j) {
    return kManifestFields.decode(j.is_object() ? j : Json::object());
}

Json HarnessManifest::toJson() const { return kManifestFields.encode(*this); }

}  // namespace models
