#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

// How a scenario hands its result over: a delivery tool, a schema, a renderer.
struct ScenarioDeliveryCapability {
    std::optional<QString> tool;
    std::optional<QString> schemaId;
    std::optional<QString> renderer;

    // Each key's text form, or none; a value that is not an object gives all three none.
    static ScenarioDeliveryCapability fromJson(const framework::Json& j);
    // The keys that are set.
    framework::Json toJson() const;
    bool isEmpty() const { return !tool && !schemaId && !renderer; }

    bool operator==(const ScenarioDeliveryCapability&) const = default;
};

// What a host bench must provide for a scenario.
struct ScenarioCapabilities {
    std::optional<QString> domain;
    std::optional<QString> profileType;
    std::optional<QString> hostScope;
    std::optional<QString> runtimeScope;
    std::optional<QString> primaryAgentId;
    ScenarioDeliveryCapability delivery;
    std::optional<QString> mode;  // "mode" of the nested "ui" map
    bool supportsVersions = false;

    // A value that is not an object gives the empty capabilities.
    static ScenarioCapabilities fromJson(const framework::Json& j);
    // The keys that are set; "ui" only with a mode or supportsVersions.
    framework::Json toJson() const;
    bool isEmpty() const;

    bool operator==(const ScenarioCapabilities&) const = default;
};

}  // namespace velmora
