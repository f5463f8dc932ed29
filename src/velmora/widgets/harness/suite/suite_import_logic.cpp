#include "velmora/widgets/harness/suite/suite_import_logic.h"

#include "framework/platform/deployment_settings.h"

namespace velmora::suite_import {

namespace {

using framework::Json;

template <class T>
void putSuiteValue(Json& object, const char* key, const std::optional<T>& value) {
    if (value) object[key] = *value;
}

Json groupOrNull(const std::optional<QString>& groupId) {
    return groupId ? Json(*groupId) : Json(nullptr);
}

// The artifact and where it may run, as every package entry lists them.
template <class Entry>
void putSuiteArtifact(Json& j, const Entry& entry) {
    putSuiteValue(j, "artifactUrl", entry.artifactUrl);
    putSuiteValue(j, "artifactSha256", entry.artifactSha256);
    putSuiteValue(j, "sizeBytes", entry.sizeBytes);
    j["requiredCapabilities"] = entry.requiredCapabilities;
    j["allowedPlatforms"] = entry.allowedPlatforms;
}

template <class Entry, class Build>
Json suiteEntryArray(const QList<Entry>& entries, Build build) {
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
    putSuiteValue(j, "description", suite.description);
    putSuiteValue(j, "suiteVersion", suite.suiteVersion);
    putSuiteValue(j, "author", suite.author);
    j["tags"] = suite.tags;
    putSuiteValue(j, "group_id", suite.groupId);
    return j;
}

Json buildPluginJson(const models::HarnessSuitePluginEntry& entry,
                     const std::optional<QString>& groupId) {
    Json j = Json::object();
    j["pluginId"] = entry.pluginId;
    j["version"] = entry.version;
    j["groupId"] = groupOrNull(groupId);
    j["languageType"] = entry.languageType;
    putSuiteValue(j, "pluginName", entry.pluginName);
    putSuiteValue(j, "pluginIcon", entry.pluginIcon);
    putSuiteValue(j, "description", entry.description);
    putSuiteValue(j, "urn", entry.urn);
    putSuiteArtifact(j, entry);
    j["status"] = entry.status;
    putSuiteValue(j, "extension", entry.extension);
    return j;
}

Json buildSkillJson(const models::HarnessSuiteSkillEntry& entry,
                    const std::optional<QString>& groupId) {
    Json j = Json::object();
    j["skillId"] = entry.skillId;
    j["version"] = entry.version;
    j["groupId"] = groupOrNull(groupId);
    j["languageType"] = entry.languageType;
    putSuiteValue(j, "urn", entry.urn);
    putSuiteValue(j, "skillName", entry.skillName);
    putSuiteValue(j, "skillIcon", entry.skillIcon);
    putSuiteValue(j, "description", entry.description);
    putSuiteArtifact(j, entry);
    j["status"] = entry.status;
    putSuiteValue(j, "extension", entry.extension);
    return j;
}

Json buildScenarioJson(const models::HarnessSuiteScenarioEntry& entry,
                       const std::optional<QString>& groupId) {
    Json j = Json::object();
    j["scenarioId"] = entry.scenarioId;
    j["version"] = entry.version;
    j["groupId"] = groupOrNull(groupId);
    putSuiteValue(j, "urn", entry.urn);
    putSuiteValue(j, "scenarioName", entry.scenarioName);
    putSuiteValue(j, "description", entry.description);
    putSuiteValue(j, "scenario", entry.scenario);
    putSuiteArtifact(j, entry);
    j["enabled"] = entry.enabled;
    j["status"] = entry.status;
    putSuiteValue(j, "output", entry.output);
    putSuiteValue(j, "ui", entry.ui);
    putSuiteValue(j, "workflow", entry.workflow);
    putSuiteValue(j, "dependencies", entry.dependencies);
    putSuiteValue(j, "extension", entry.extension);
    return j;
}

Json buildKbJson(const models::HarnessSuiteKbEntry& entry) {
    Json j = Json::object();
    j["kbId"] = entry.kbId;
    j["version"] = entry.version;
    j["contentType"] = entry.contentType;
    putSuiteValue(j, "urn", entry.urn);
    putSuiteValue(j, "displayName", entry.displayName);
    putSuiteValue(j, "description", entry.description);
    putSuiteArtifact(j, entry);
    j["status"] = entry.status;
    putSuiteValue(j, "extension", entry.extension);
    return j;
}

Json buildAgentJson(const models::HarnessSuiteAgentEntry& entry) {
    Json j = Json::object();
    j["agentId"] = entry.agentId;
    j["agentName"] = entry.agentName;
    j["pluginId"] = entry.pluginId;
    j["version"] = entry.version;
    putSuiteValue(j, "urn", entry.urn);
    putSuiteValue(j, "agentIcon", entry.agentIcon);
    putSuiteValue(j, "category", entry.category);
    if (!entry.exposes.isEmpty()) j["exposes"] = entry.exposes;
    putSuiteValue(j, "extension", entry.extension);
    return j;
}

Json buildSuiteImportForm(const models::HarnessSuiteManifest& included) {
    const std::optional<QString>& groupId = included.suite.groupId;
    Json form = Json::object();
    form["$schema"] = suiteSchemaUrl();
    form["version"] = "1";
    form["suite"] = buildSuiteJson(included.suite);
    form["skills"] =
        suiteEntryArray(included.skills, [&](const auto& e) { return buildSkillJson(e, groupId); });
    form["scenarios"] = suiteEntryArray(
        included.scenarios, [&](const auto& e) { return buildScenarioJson(e, groupId); });
    form["plugins"] = suiteEntryArray(included.plugins,
                                      [&](const auto& e) { return buildPluginJson(e, groupId); });
    form["kbs"] = suiteEntryArray(included.kbs, [](const auto& e) { return buildKbJson(e); });
    form["agents"] =
        suiteEntryArray(included.agents, [](const auto& e) { return buildAgentJson(e); });
    form["globalPolicies"] = Json::array();
    form["agentPolicies"] = Json::array();
    return form;
}

}  // namespace velmora::suite_import
