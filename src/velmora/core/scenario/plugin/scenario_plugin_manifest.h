#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

#include "framework/core/json/json.h"
#include "velmora/core/utils/insertion_ordered_map.h"

namespace velmora {

struct VelmicScenario;

// A refused plug-in manifest; what() is "ScenarioPluginManifestException(" code "): " message.
// Codes: "manifest_missing", "manifest_mismatch", "schema_unsupported", "manifest_invalid".
class ScenarioPluginManifestException : public std::runtime_error {
public:
    ScenarioPluginManifestException(const QString& code, const QString& message);

    const QString& code() const { return _code; }
    const QString& message() const { return _message; }

private:
    QString _code;
    QString _message;
};

// What a scenario app needs from its host bench: the scenario's metadata "scenarioPlugin",
// schema version 2. The five texts are trimmed and never empty.
struct ScenarioPluginManifest {
    static constexpr int kSchemaVersion = 2;

    QString scenarioId;
    QString version;
    QString domain;
    QString profileType;
    QString hostScope;
    // Capability kind name → provider id, in the order of the JSON object; trimmed, never blank.
    InsertionOrderedMap<QString> providers;

    // The manifest of the scenario's metadata "scenarioPlugin"; its "scenarioId" and "version"
    // default to the scenario's and must equal them. Throws ScenarioPluginManifestException.
    static ScenarioPluginManifest fromScenario(const VelmicScenario& scenario);
    // Checks "schemaVersion" (the integer 2), then "providers", then the five texts in field
    // order. Throws ScenarioPluginManifestException.
    static ScenarioPluginManifest fromJson(const framework::Json& map);
    // "schemaVersion", the five texts, then "providers" when not empty.
    framework::Json toJson() const;

    // The provider id declared for a capability kind name.
    std::optional<QString> provider(const QString& kindName) const;

    bool operator==(const ScenarioPluginManifest&) const = default;
};

}  // namespace velmora
