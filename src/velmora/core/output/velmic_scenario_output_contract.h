#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

enum class ScenarioOutputFormat { text, json };
enum class ScenarioRenderPolicy { showText, hideRawJson, showValidationError };

// "showText", "hideRawJson" or "showValidationError".
QString scenarioRenderPolicyName(ScenarioRenderPolicy policy);

// What a scenario or an agent demands of the model's answer.
struct VelmicScenarioOutputContract {
    ScenarioOutputFormat format = ScenarioOutputFormat::text;
    std::optional<QString> formatText;  // the "format" text as written
    std::optional<QString> schemaId;
    std::optional<framework::Json> jsonSchema;  // an object
    bool strict = false;
    ScenarioRenderPolicy renderPolicy = ScenarioRenderPolicy::showText;
    std::optional<QString> eventName;
    QList<QString> blocks;  // block type names

    // Lenient: a value that is not an object gives the text contract; "format" "json",
    // "structured_json" or "structured-json" (any case) give json; unknown render policies give
    // showText; ids and names are taken in their text form; a "strict" that is no boolean
    // gives false.
    static VelmicScenarioOutputContract fromJson(const framework::Json& j);
    // The keys fromJson reads, the absent ones left out; fromJson of it gives the contract back.
    framework::Json toJson() const;

    // Text format, nothing set, not strict, showText, no blocks (the format text aside).
    bool isDefault() const;

    bool operator==(const VelmicScenarioOutputContract&) const = default;
};

}  // namespace velmora
