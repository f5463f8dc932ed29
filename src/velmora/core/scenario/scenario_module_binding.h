#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

enum class ScenarioModuleRendererKind { nativeStrovel, sdui, unknown };
enum class ScenarioModuleWorkflowEditMode { locked, moduleConfigOnly, editable };

// "nativeStrovel", "sdui", "unknown".
QString scenarioModuleRendererKindName(ScenarioModuleRendererKind kind);
// Trimmed, lower-cased text form: "nativestrovel", "native_strovel", "strovel" → nativeStrovel;
// "sdui", "scenario_sdui" → sdui; anything else (null included) unknown.
ScenarioModuleRendererKind scenarioModuleRendererKindFromJson(const framework::Json& value);
// "locked", "moduleConfigOnly", "editable".
QString scenarioModuleWorkflowEditModeName(ScenarioModuleWorkflowEditMode mode);

// A scenario bound to a fixed module.
struct ScenarioModuleBinding {
    QString kind;
    QString moduleId;
    std::optional<QString> moduleVersion;
    bool lockUi = true;
    bool lockInteraction = true;
    bool allowForkToCustom = true;
    ScenarioModuleRendererKind renderer = ScenarioModuleRendererKind::unknown;
    framework::Json metadata = framework::Json::object();  // the map without "renderer"

    // A value that is not an object gives the empty binding (empty kind and module id). Throws
    // JsonTypeError when a lock or fork flag is present and not a boolean.
    static ScenarioModuleBinding fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool isFixedScenarioModule() const;

    bool operator==(const ScenarioModuleBinding&) const = default;
};

}  // namespace velmora
