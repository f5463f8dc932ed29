#include "velmora/core/output/velmic_scenario_output_contract.h"

#include "velmora/core/utils/opt_text_form.h"
#include "velmora/core/utils/scenario_value_coercion.h"

namespace velmora {

using framework::Json;

QString scenarioRenderPolicyName(ScenarioRenderPolicy policy) {
    switch (policy) {
        case ScenarioRenderPolicy::showText:
            return QStringLiteral("showText");
        case ScenarioRenderPolicy::hideRawJson:
            return QStringLiteral("hideRawJson");
        case ScenarioRenderPolicy::showValidationError:
            return QStringLiteral("showValidationError");
    }
    return {};
}

VelmicScenarioOutputContract VelmicScenarioOutputContract::fromJson(const Json& j) {
    VelmicScenarioOutputContract contract;
    if (!j.is_object()) return contract;
    contract.formatText = optTextForm(j, "format");
    if (contract.formatText) {
        const QString format = contract.formatText->toLower();
        if (format == QLatin1String("json") || format == QLatin1String("structured_json") ||
            format == QLatin1String("structured-json")) {
            contract.format = ScenarioOutputFormat::json;
        }
    }
    contract.schemaId = optTextForm(j, "schemaId");
    if (const auto it = j.find("jsonSchema"); it != j.end() && it->is_object()) {
        contract.jsonSchema = *it;
    }
    if (const auto it = j.find("strict"); it != j.end() && it->is_boolean()) {
        contract.strict = it->get<bool>();
    }
    const QString policy = optTextForm(j, "renderPolicy").value_or(QString()).toLower();
    if (policy == QLatin1String("hide_raw_json") || policy == QLatin1String("hiderawjson")) {
        contract.renderPolicy = ScenarioRenderPolicy::hideRawJson;
    } else if (policy == QLatin1String("show_validation_error") ||
               policy == QLatin1String("showvalidationerror")) {
        contract.renderPolicy = ScenarioRenderPolicy::showValidationError;
    }
    contract.eventName = optTextForm(j, "eventName");
    contract.blocks = asTextList(firstPresent(j, {"blocks"}));
    return contract;
}

bool VelmicScenarioOutputContract::isDefault() const {
    return format == ScenarioOutputFormat::text && !schemaId && !jsonSchema && !eventName &&
           !strict && renderPolicy == ScenarioRenderPolicy::showText && blocks.isEmpty();
}

Json VelmicScenarioOutputContract::toJson() const {
    Json j = Json::object();
    j["format"] = formatText.value_or(
        format == ScenarioOutputFormat::json ? QStringLiteral("json") : QStringLiteral("text"));
    if (schemaId) j["schemaId"] = *schemaId;
    if (jsonSchema) j["jsonSchema"] = *jsonSchema;
    j["strict"] = strict;
    j["renderPolicy"] = scenarioRenderPolicyName(renderPolicy);
    if (eventName) j["eventName"] = *eventName;
    if (!blocks.isEmpty()) {
        j["blocks"] = textListJson(blocks);
    }
    return j;
}

}  // namespace velmora
