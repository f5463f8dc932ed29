#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/core/scenario/velmic_scenario_output_contract.h"

namespace velmora {

// How a scenario hands its result over: a delivery tool, a schema, a renderer.
struct ScenarioDeliveryCapability {
    std::optional<QString> tool;
    std::optional<QString> schemaId;
    std::optional<QString> renderer;

    // Each key's text form, or none; a value that is not an object gives all three none.
    static ScenarioDeliveryCapability fromJson(const framework::Json& j);

    bool operator==(const ScenarioDeliveryCapability&) const = default;
};

struct ScenarioCapabilities {
    ScenarioDeliveryCapability delivery;

    // Reads the "delivery" object.
    static ScenarioCapabilities fromJson(const framework::Json& j);

    bool operator==(const ScenarioCapabilities&) const = default;
};

// A scenario app, as far as the agent runtime reads it.
struct VelmicScenario {
    QString id;
    QString name;
    QString version;
    std::optional<QString> groupId;
    std::optional<QString> agentId;  // a registry id, optionally "local:" + id
    QString description;
    QString content;   // the scenario's prompt text
    QString location;  // path of the scenario file; its folder is the schema base folder
    std::optional<framework::Json> ui;  // the scenario's UI document
    std::optional<VelmicScenarioOutputContract> outputContract;
    ScenarioCapabilities capabilities;
    // When not empty, the only tools a run of the scenario may call.
    QList<QString> tools;
    // Tools a run of the scenario may never call.
    QList<QString> deniedTools;

    bool operator==(const VelmicScenario&) const = default;
};

}  // namespace velmora
