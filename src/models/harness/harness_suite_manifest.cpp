#include "models/harness/harness_suite_manifest.h"

#include "framework/core/json/json_fields.h"
#include "models/harness/harness_suite_values.h"
#include "models/harness/harness_values.h"

namespace models {

namespace {

using framework::Json;
using framework::json::fields;
using framework::json::readWith;
namespace r = harness_read;
namespace s = suite_read;

constexpr auto suiteIntOr1 = [](const Json& v) { return r::intOrNone(v).value_or(1); };
constexpr auto contentTypeOrDocument = [](const Json& v) {
    return r::textOrNone(v).value_or(QStringLiteral("document"));
};

constexpr auto kSuiteInfoFields = fields<HarnessSuiteInfo>(
    "HarnessSuiteInfo", readWith("id", &HarnessSuiteInfo::id, &r::text),
    readWith("name", &HarnessSuiteInfo::name, &r::text),
    readWith("description", &HarnessSuiteInfo::description, &r::textOrNone),
    readWith("suiteVersion", &HarnessSuiteInfo::suiteVersion, &r::textOrNone),
    readWith("author", &HarnessSuiteInfo::author, &r::textOrNone),
    readWith("tags", &HarnessSuiteInfo::tags, &r::textList),
    readWith("group_id", &HarnessSuiteInfo::groupId, &r::textOrNone));

using SuitePlugin = HarnessSuitePluginEntry;
constexpr auto kSuitePluginFields = fields<SuitePlugin>(
    "HarnessSuitePluginEntry", readWith("pluginId", &SuitePlugin::pluginId, &r::text),
    readWith("version", &SuitePlugin::version, &r::text),
    readWith("pluginName", &SuitePlugin::pluginName, &r::textOrNone),
    readWith("pluginIcon", &SuitePlugin::pluginIcon, &r::textOrNone),
    readWith("description", &SuitePlugin::description, &r::textOrNone),
    readWith("languageType", &SuitePlugin::languageType, suiteIntOr1),
    readWith("artifactUrl", &SuitePlugin::artifactUrl, &r::textOrNone),
    readWith("artifactSha256", &SuitePlugin::artifactSha256, &r::textOrNone),
    readWith("sizeBytes", &SuitePlugin::sizeBytes, &r::intOrNone),
    readWith("requiredCapabilities", &SuitePlugin::requiredCapabilities, &r::textList),
    readWith("allowedPlatforms", &SuitePlugin::allowedPlatforms, &r::textList),
    readWith("status", &SuitePlugin::status, suiteIntOr1),
    readWith("urn", &SuitePlugin::urn, &r::textOrNone),
    readWith("extension", &SuitePlugin::extension, &r::objectOrNone));

using SuiteSkill = HarnessSuiteSkillEntry;
constexpr auto kSuiteSkillFields = fields<SuiteSkill>(
    "HarnessSuiteSkillEntry", readWith("skillId", &SuiteSkill::skillId, &r::text),
    readWith("version", &SuiteSkill::version, &r::text),
    readWith("languageType", &SuiteSkill::languageType, suiteIntOr1),
    readWith("skillName", &SuiteSkill::skillName, &r::textOrNone),
    readWith("skillIcon", &SuiteSkill::skillIcon, &r::textOrNone),
    readWith("description", &SuiteSkill::description, &r::textOrNone),
    readWith("artifactUrl", &SuiteSkill::artifactUrl, &r::textOrNone),
    readWith("artifactSha256", &SuiteSkill::artifactSha256, &r::textOrNone),
    readWith("sizeBytes", &SuiteSkill::sizeBytes, &r::intOrNone),
    readWith("requiredCapabilities", &SuiteSkill::requiredCapabilities, &r::textList),
    readWith("allowedPlatforms", &SuiteSkill::allowedPlatforms, &r::textList),
    readWith("status", &SuiteSkill::status, suiteIntOr1),
    readWith("urn", &SuiteSkill::urn, &r::textOrNone),
    readWith("extension", &SuiteSkill::extension, &r::objectOrNone));

using SuiteScenario = HarnessSuiteScenarioEntry;
constexpr auto kSuiteScenarioFields = fields<SuiteScenario>(
    "HarnessSuiteScenarioEntry", readWith("scenarioId", &SuiteScenario::scenarioId, &r::text),
    readWith("version", &SuiteScenario::version, &r::text),
    readWith("scenarioName", &SuiteScenario::scenarioName, &r::textOrNone),
    readWith("description", &SuiteScenario::description, &r::textOrNone),
    readWith("scenario", &SuiteScenario::scenario, &r::textOrNone),
    readWith("artifactUrl", &SuiteScenario::artifactUrl, &r::textOrNone),
    readWith("artifactSha256", &SuiteScenario::artifactSha256, &r::textOrNone),
    readWith("sizeBytes", &SuiteScenario::sizeBytes, &r::intOrNone),
    readWith("requiredCapabilities", &SuiteScenario::requiredCapabilities, &r::textList),
    readWith("allowedPlatforms", &SuiteScenario::allowedPlatforms, &r::textList),
    readWith("enabled", &SuiteScenario::enabled, &s::suiteBool),
    readWith("status", &SuiteScenario::status, suiteIntOr1),
    readWith("urn", &SuiteScenario::urn, &r::textOrNone),
    readWith("output", &SuiteScenario::output, &r::objectOrNone),
    readWith("ui", &SuiteScenario::ui, &r::objectOrNone),
    readWith("workflow", &SuiteScenario::workflow, &r::objectOrNone),
    readWith("dependencies", &SuiteScenario::dependencies, &r::objectOrNone),
    readWith("extension", &SuiteScenario::extension, &r::objectOrNone));

using SuiteKb = HarnessSuiteKbEntry;
constexpr auto kSuiteKbFields =
    fields<SuiteKb>("HarnessSuiteKbEntry", readWith("kbId", &SuiteKb::kbId, &r::text),
                    readWith("version", &SuiteKb::version, &r::text),
                    readWith("contentType", &SuiteKb::contentType, contentTypeOrDocument),
                    readWith("displayName", &SuiteKb::displayName, &r::textOrNone),
                    readWith("description", &SuiteKb::description, &r::textOrNone),
                    readWith("artifactUrl", &SuiteKb::artifactUrl, &r::textOrNone),
                    readWith("artifactSha256", &SuiteKb::artifactSha256, &r::textOrNone),
                    readWith("sizeBytes", &SuiteKb::sizeBytes, &r::intOrNone),
                    readWith("requiredCapabilities", &SuiteKb::requiredCapabilities, &r::textList),
                    readWith("allowedPlatforms", &SuiteKb::allowedPlatforms, &r::textList),
                    readWith("status", &SuiteKb::status, suiteIntOr1),
                    readWith("urn", &SuiteKb::urn, &r::textOrNone),
                    readWith("extension", &SuiteKb::extension, &r::objectOrNone));

using SuiteAgent = HarnessSuiteAgentEntry;
constexpr auto kSuiteAgentFields = fields<SuiteAgent>(
    "HarnessSuiteAgentEntry", readWith("agentId", &SuiteAgent::agentId, &r::text),
    readWith("agentName", &SuiteAgent::agentName, &r::text),
    readWith("pluginId", &SuiteAgent::pluginId, &r::text),
    readWith("version", &SuiteAgent::version, &r::text),
    readWith("urn", &SuiteAgent::urn, &r::textOrNone),
    readWith("agentIcon", &SuiteAgent::agentIcon, &r::textOrNone),
    readWith("category", &SuiteAgent::category, &r::textOrNone),
    readWith("exposes", &SuiteAgent::exposes, &r::textList),
    readWith("extension", &SuiteAgent::extension, &r::objectOrNone),
    readWith("status", &SuiteAgent::status, suiteIntOr1));

using SuitePolicy = HarnessSuitePolicyEntry;
constexpr auto kSuitePolicyFields = fields<SuitePolicy>(
    "HarnessSuitePolicyEntry", readWith("policyKey", &SuitePolicy::policyKey, &r::text),
    readWith("merchant", &SuitePolicy::merchant, &r::textOrNone),
    readWith("layer", &SuitePolicy::layer, &r::text),
    readWith("policyType", &SuitePolicy::policyType, &r::text),
    readWith("scene", &SuitePolicy::scene, &r::textOrNone),
    readWith("contentJson", &SuitePolicy::contentJson, &r::textOrNone),
    readWith("priority", &SuitePolicy::priority, &r::intOrNone),
    readWith("status", &SuitePolicy::status, suiteIntOr1),
    readWith("platforms", &SuitePolicy::platforms, &r::textList),
    readWith("executionProfiles", &SuitePolicy::executionProfiles, &r::textList),
    readWith("languageTypes", &SuitePolicy::languageTypes, &s::intList));

using SuiteAgentPolicy = HarnessSuiteAgentPolicyEntry;
constexpr auto kSuiteAgentPolicyFields = fields<SuiteAgentPolicy>(
    "HarnessSuiteAgentPolicyEntry", readWith("policyKey", &SuiteAgentPolicy::policyKey, &r::text),
    readWith("merchant", &SuiteAgentPolicy::merchant, &r::textOrNone),
    readWith("layer", &SuiteAgentPolicy::layer, &r::text),
    readWith("agentId", &SuiteAgentPolicy::agentId, &r::text),
    readWith("agentName", &SuiteAgentPolicy::agentName, &r::textOrNone),
    readWith("icon", &SuiteAgentPolicy::icon, &r::textOrNone),
    readWith("tools", &SuiteAgentPolicy::tools, &r::textList),
    readWith("skills", &SuiteAgentPolicy::skills, &r::textList),
    readWith("deniedTools", &SuiteAgentPolicy::deniedTools, &r::textList),
    readWith("requiredCapabilities", &SuiteAgentPolicy::requiredCapabilities, &r::textList),
    readWith("model", &SuiteAgentPolicy::model, &r::textOrNone),
    readWith("mode", &SuiteAgentPolicy::mode, &r::textOrNone),
    readWith("priority", &SuiteAgentPolicy::priority, &r::intOrNone),
    readWith("status", &SuiteAgentPolicy::status, suiteIntOr1),
    readWith("platforms", &SuiteAgentPolicy::platforms, &r::textList),
    readWith("executionProfiles", &SuiteAgentPolicy::executionProfiles, &r::textList),
    readWith("languageTypes", &SuiteAgentPolicy::languageTypes, &s::intList));

template <class T>
QList<T> suiteEntries(const Json& document, const char* key) {
    QList<T> out;
    auto it = document.find(key);
    if (it == document.end()) return out;
    for (const Json& e : s::suiteObjectList(*it, key)) out.append(T::fromJson(e));
    return out;
}

}  // namespace

HarnessSuiteInfo HarnessSuiteInfo::fromJson(const Json& j) {
    return kSuiteInfoFields.decode(r::objectOrEmpty(j));
}
HarnessSuitePluginEntry HarnessSuitePluginEntry::fromJson(const Json& j) {
    return kSuitePluginFields.decode(r::objectOrEmpty(j));
}
HarnessSuiteSkillEntry HarnessSuiteSkillEntry::fromJson(const Json& j) {
    return kSuiteSkillFields.decode(r::objectOrEmpty(j));
}
HarnessSuiteScenarioEntry HarnessSuiteScenarioEntry::fromJson(const Json& j) {
    return kSuiteScenarioFields.decode(r::objectOrEmpty(j));
}
HarnessSuiteKbEntry HarnessSuiteKbEntry::fromJson(const Json& j) {
    return kSuiteKbFields.decode(r::objectOrEmpty(j));
}
HarnessSuiteAgentEntry HarnessSuiteAgentEntry::fromJson(const Json& j) {
    return kSuiteAgentFields.decode(r::objectOrEmpty(j));
}
HarnessSuitePolicyEntry HarnessSuitePolicyEntry::fromJson(const Json& j) {
    return kSuitePolicyFields.decode(r::objectOrEmpty(j));
}
HarnessSuiteAgentPolicyEntry HarnessSuiteAgentPolicyEntry::fromJson(const Json& j) {
    return kSuiteAgentPolicyFields.decode(r::objectOrEmpty(j));
}

HarnessSuiteManifest HarnessSuiteManifest::fromJson(const Json& j) {
    framework::json::expectObject(j, "HarnessSuiteManifest");
    HarnessSuiteManifest manifest;
    auto suite = j.find("suite");
    if (suite != j.end() && !suite->is_null()) {
        if (!suite->is_object()) {
            throw framework::JsonTypeError(
                "suite", std::string("expected object, found ") + suite->type_name());
        }
        manifest.suite = HarnessSuiteInfo::fromJson(*suite);
    }
    manifest.plugins = suiteEntries<HarnessSuitePluginEntry>(j, "plugins");
    manifest.skills = suiteEntries<HarnessSuiteSkillEntry>(j, "skills");
    manifest.scenarios = suiteEntries<HarnessSuiteScenarioEntry>(j, "scenarios");
    manifest.kbs = suiteEntries<HarnessSuiteKbEntry>(j, "kbs");
    manifest.agents = suiteEntries<HarnessSuiteAgentEntry>(j, "agents");
    manifest.globalPolicies = suiteEntries<HarnessSuitePolicyEntry>(j, "globalPolicies");
    manifest.agentPolicies = suiteEntries<HarnessSuiteAgentPolicyEntry>(j, "agentPolicies");
    return manifest;
}

}  // namespace models
