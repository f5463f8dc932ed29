#include "velmora/widgets/harness/suite/suite_import_logic.h"

#include "framework/platform/deployment_settings.h"

namespace velmora::suite_import {

namespace {

using framework::Json;

template <class T>
void putPresent(Json& object, const char* key, const std::optional<T>& value) {
    if (value) object[key] = *value;
}

Json groupOrNull(const std::optional<QString>& groupId) {
    return groupId ? Json(*groupId) : Json(nullptr);
}

template <class Entry, class Build>
Json arrayOf(const QList<Entry>& entries, Build build) {
    Json list = Json::array();
    for (const Entry& entry : entries) list.push_back(build(entry));
    return list;
}

}  // namespace

QString suiteSchemaUrl() {
    return framework::DeploymentSettings::value(QStringLiteral("harness_suite_schema_host"),
                                                QStringLiteral("https://127.0.0.1")) +
           QStringLiteral("/schemas/harness-suite-manifest/v1.json");
}

Json buildSuiteJson(const models::HarnessSuiteInfo& suite) {
    Json j = Json::object();
    j["id"] = suite.id;
    j["name"] = suite.name;
    putPresent(j, "description", suite.description);
    putPresent(j, "suiteVersion", suite.suiteVersion);
    putPresent(j, "author", suite.author);
    j["tags"] = suite.tags;
    putPresent(j, "group_id", suite.groupId);
    return j;
}

Json buildPluginJson(const models::HarnessSuitePluginEntry& entry,
                     const std::optional<QString>& groupId) {
    Json j = Json::object();
    j["pluginId"] = entry.pluginId;
    j["version"] = entry.version;
    j["groupId"] = groupOrNull(groupId);
    j["languageType"] = entry.languageType;
    putPresent(j, "pluginName", entry.pluginName);
    putPresent(j, "pluginIcon", entry.pluginIcon);
    putPresent(j, "description", entry.description);
    putPresent(j, "urn", entry.urn);
    putPresent(j, "artifactUrl", entry.artifactUrl);
    putPresent(j, "artifactSha256", entry.artifactSha256);
    putPresent(j, "sizeBytes", entry.sizeBytes);
    j["requiredCapabilities"] = entry.requiredCapabilities;
    j["allowedPlatforms"] = entry.allowedPlatforms;
    j["status"] = entry.status;
    putPresent(j, "extension", entry.extension);
    return j;
}

Json buildSkillJson(const models::HarnessSuiteSkillEntry& entry,
                    const std::optional<QString>& groupId) {
    Json j = Json::object();
    j["skillId"] = entry.skillId;
    j["version"] = entry.version;
    j["groupId"] = groupOrNull(groupId);
    j["languageType"] = entry.languageType;
    putPresent(j, "urn", entry.urn);
    putPresent(j, "skillName", entry.skillName);
    putPresent(j, "skillIcon", entry.skillIcon);
    putPresent(j, "description", entry.description);
    putPresent(j, "artifactUrl", entry.artifactUrl);
    putPresent(j, "artifactSha256", entry.artifactSha256);
    putPresent(j, "sizeBytes", entry.sizeBytes);
    j["requiredCapabilities"] = entry.requiredCapabilities;
    j["allowedPlatforms"] = entry.allowedPlatforms;
    j["status"] = entry.status;
    putPresent(j, "extension", entry.extension);
    return j;
}

Json buildScenarioJson(const models::HarnessSuiteScenarioEntry& entry,
                       const std::optional<QString>& groupId) {
    Json j = Json::object();
    j["scenarioId"] = entry.scenarioId;
    j["version"] = entry.version;
    j["groupId"] = groupOrNull(groupId);
    putPresent(j, "urn", entry.urn);
    putPresent(j, "scenarioName", entry.scenarioName);
    putPresent(j, "description", entry.description);
    putPresent(j, "scenario", entry.scenario);
    putPresent(j, "artifactUrl", entry.artifactUrl);
    putPresent(j, "artifactSha256", entry.artifactSha256);
    putPresent(j, "sizeBytes", entry.sizeBytes);
    j["requiredCapabilities"] = entry.requiredCapabilities;
    j["allowedPlatforms"] = entry.allowedPlatforms;
    j["enabled"] = entry.enabled;
    j["status"] = entry.status;
    putPresent(j, "output", entry.output);
    putPresent(j, "ui", entry.ui);
    putPresent(j, "workflow", entry.workflow);
    putPresent(j, "dependencies", entry.dependencies);
    putPresent(j, "extension", entry.extension);
    return j;
}

Json buildKbJson(const models::HarnessSuiteKbEntry& entry) {
    Json j = Json::object();
    j["kbId"] = entry.kbId;
    j["version"] = entry.version;
    j["contentType"] = entry.contentType;
    putPresent(j, "urn", entry.urn);
    putPresent(j, "displayName", entry.displayName);
    putPresent(j, "description", entry.description);
    putPresent(j, "artifactUrl", entry.artifactUrl);
    putPresent(j, "artifactSha256", entry.artifactSha256);
    putPresent(j, "sizeBytes", entry.sizeBytes);
    j["requiredCapabilities"] = entry.requiredCapabilities;
    j["allowedPlatforms"] = entry.allowedPlatforms;
    j["status"] = entry.status;
    putPresent(j, "extension", entry.extension);
    return j;
}

Json buildAgentJson(const models::HarnessSuiteAgentEntry& entry) {
    Json j = Json::object();
    j["agentId"] = entry.agentId;
    j["agentName"] = entry.agentName;
    j["pluginId"] = entry.pluginId;
    j["version"] = entry.version;
    putPresent(j, "urn", entry.urn);
    putPresent(j, "agentIcon", entry.agentIcon);
    putPresent(j, "category", entry.category);
    if (!entry.exposes.isEmpty()) j["exposes"] = entry.exposes;
    putPresent(j, "extension", entry.extension);
    return j;
}

Json buildSuiteImportForm(const models::HarnessSuiteManifest& included) {
    const std::optional<QString>& groupId = included.suite.groupId;
    Json form = Json::object();
    form["$schema"] = suiteSchemaUrl();
    form["version"] = "1";
    form["suite"] = buildSuiteJson(included.suite);
    form["skills"] =
        arrayOf(included.skills, [&](const auto& e) { return buildSkillJson(e, groupId); });
    form["scenarios"] =
        arrayOf(included.scenarios, [&](const auto& e) { return buildScenarioJson(e, groupId); });
    form["plugins"] =
        arrayOf(included.plugins, [&](const auto& e) { return buildPluginJson(e, groupId); });
    form["kbs"] = arrayOf(included.kbs, [](const auto& e) { return buildKbJson(e); });
    form["agents"] = arrayOf(included.agents, [](const auto& e) { return buildAgentJson(e); });
    form["globalPolicies"] = Json::array();
    form["agentPolicies"] = Json::array();
    return form;
}

}  // namespace velmora::suite_import
