#include "velmora/core/scenario/plugin/scenario_plugin_manifest.h"

#include "framework/core/json/json_text_form.h"
#include "framework/core/json/value_text.h"
#include "velmora/core/scenario/velmic_scenario.h"
#include "velmora/core/utils/scenario_value_coercion.h"

namespace velmora {

using framework::Json;

namespace {

ScenarioPluginManifestException invalidManifestError(const QString& message) {
    return ScenarioPluginManifestException(QStringLiteral("manifest_invalid"), message);
}

// A text unchanged, another scalar in its JSON form, trimmed; absent and null give "".
QString requiredManifestText(const Json& map, std::string_view key) {
    const QString text = asString(firstPresent(map, {key})).value_or(QString()).trimmed();
    if (text.isEmpty()) {
        throw invalidManifestError(QStringLiteral("ScenarioPluginManifest.") +
                                   QString::fromUtf8(key.data(), qsizetype(key.size())) +
                                   QStringLiteral(" is required."));
    }
    return text;
}

}  // namespace

ScenarioPluginManifestException::ScenarioPluginManifestException(const QString& code,
                                                                 const QString& message)
    : std::runtime_error((QStringLiteral("ScenarioPluginManifestException(") + code +
                          QStringLiteral("): ") + message)
                             .toStdString()),
      _code(code),
      _message(message) {}

ScenarioPluginManifest ScenarioPluginManifest::fromScenario(const VelmicScenario& scenario) {
    const Json* plugin = firstPresent(scenario.metadata, {"scenarioPlugin"});
    if (!plugin || !plugin->is_object()) {
        throw ScenarioPluginManifestException(
            QStringLiteral("manifest_missing"),
            QStringLiteral("Scenario ") + scenario.id +
                QStringLiteral(" does not declare scenarioPlugin."));
    }
    Json map = *plugin;
    // Only an absent key takes the scenario's value; a null one stays and is refused.
    if (!map.contains("scenarioId")) map["scenarioId"] = scenario.id;
    if (!map.contains("version")) map["version"] = scenario.version;
    ScenarioPluginManifest manifest = fromJson(map);
    if (manifest.scenarioId != scenario.id || manifest.version != scenario.version) {
        throw ScenarioPluginManifestException(
            QStringLiteral("manifest_mismatch"),
            QStringLiteral("scenarioPlugin identity/version must match its Scenario."));
    }
    return manifest;
}

ScenarioPluginManifest ScenarioPluginManifest::fromJson(const Json& map) {
    const Json* schemaVersion = firstPresent(map, {"schemaVersion"});
    if (!schemaVersion || !schemaVersion->is_number_integer() || *schemaVersion != kSchemaVersion) {
        throw ScenarioPluginManifestException(
            QStringLiteral("schema_unsupported"),
            QStringLiteral("ScenarioPluginManifest requires schemaVersion 2."));
    }
    ScenarioPluginManifest manifest;
    const Json* providers = firstPresent(map, {"providers"});
    if (providers && providers->is_object()) {
        for (const auto& [key, value] : providers->items()) {
            const QString kind = framework::json::utf8Text(key).trimmed();
            // textForm writes null as "null", which then names no registered provider.
            const QString id = framework::json::textForm(value).trimmed();
            if (kind.isEmpty() || id.isEmpty()) {
                throw invalidManifestError(QStringLiteral(
                    "ScenarioPluginManifest.providers cannot contain empty keys or values."));
            }
            manifest.providers.insert(kind, id);
        }
    }
    manifest.scenarioId = requiredManifestText(map, "scenarioId");
    manifest.version = requiredManifestText(map, "version");
    manifest.domain = requiredManifestText(map, "domain");
    manifest.profileType = requiredManifestText(map, "profileType");
    manifest.hostScope = requiredManifestText(map, "hostScope");
    return manifest;
}

Json ScenarioPluginManifest::toJson() const {
    Json j = {{"schemaVersion", kSchemaVersion},
              {"scenarioId", scenarioId},
              {"version", version},
              {"domain", domain},
              {"profileType", profileType},
              {"hostScope", hostScope}};
    if (providers.size() > 0) {
        Json map = Json::object();
        providers.forEach(
            [&](const QString& kind, const QString& id) { map[kind.toStdString()] = id; });
        j["providers"] = std::move(map);
    }
    return j;
}

std::optional<QString> ScenarioPluginManifest::provider(const QString& kindName) const {
    const QString* id = providers.find(kindName);
    return id ? std::optional(*id) : std::nullopt;
}

}  // namespace velmora
