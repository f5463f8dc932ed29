#include "velmora/core/scenario/scenario_module_binding.h"

#include "velmora/core/utils/scenario_value_coercion.h"

namespace velmora {

using framework::Json;

QString scenarioModuleRendererKindName(ScenarioModuleRendererKind kind) {
    switch (kind) {
        case ScenarioModuleRendererKind::nativeStrovel:
            return QStringLiteral("nativeStrovel");
        case ScenarioModuleRendererKind::sdui:
            return QStringLiteral("sdui");
        case ScenarioModuleRendererKind::unknown:
            return QStringLiteral("unknown");
    }
    return {};
}

ScenarioModuleRendererKind scenarioModuleRendererKindFromJson(const Json& value) {
    const QString text = asTextForm(&value).value_or(QString()).trimmed().toLower();
    if (text == QLatin1String("nativestrovel") || text == QLatin1String("native_strovel") ||
        text == QLatin1String("strovel")) {
        return ScenarioModuleRendererKind::nativeStrovel;
    }
    if (text == QLatin1String("sdui") || text == QLatin1String("scenario_sdui")) {
        return ScenarioModuleRendererKind::sdui;
    }
    return ScenarioModuleRendererKind::unknown;
}

QString scenarioModuleWorkflowEditModeName(ScenarioModuleWorkflowEditMode mode) {
    switch (mode) {
        case ScenarioModuleWorkflowEditMode::locked:
            return QStringLiteral("locked");
        case ScenarioModuleWorkflowEditMode::moduleConfigOnly:
            return QStringLiteral("moduleConfigOnly");
        case ScenarioModuleWorkflowEditMode::editable:
            return QStringLiteral("editable");
    }
    return {};
}

ScenarioModuleBinding ScenarioModuleBinding::fromJson(const Json& j) {
    ScenarioModuleBinding binding;
    if (!j.is_object()) return binding;
    binding.kind =
        asTextForm(firstPresent(j, {"kind"})).value_or(QStringLiteral("fixedScenarioModule"));
    binding.moduleId = asTextForm(firstPresent(j, {"moduleId", "id"})).value_or(QString());
    binding.moduleVersion = asTextForm(firstPresent(j, {"moduleVersion", "version"}));
    binding.lockUi = firstPresent(j, {"lockUi"}) ? strictBoolean(j, "lockUi", true)
                                                 : strictBoolean(j, "locked", true);
    binding.lockInteraction = strictBoolean(j, "lockInteraction", true);
    binding.allowForkToCustom = strictBoolean(j, "allowForkToCustom", true);
    if (const Json* renderer = firstPresent(j, {"renderer"})) {
        const Json* kind = renderer->is_object() ? firstPresent(*renderer, {"kind"}) : renderer;
        binding.renderer = scenarioModuleRendererKindFromJson(kind ? *kind : Json());
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "renderer") binding.metadata[it.key()] = it.value();
    }
    return binding;
}

Json ScenarioModuleBinding::toJson() const {
    Json j = Json::object();
    j["kind"] = kind;
    j["moduleId"] = moduleId;
    if (moduleVersion) j["moduleVersion"] = *moduleVersion;
    j["lockUi"] = lockUi;
    j["lockInteraction"] = lockInteraction;
    j["allowForkToCustom"] = allowForkToCustom;
    if (renderer != ScenarioModuleRendererKind::unknown) {
        j["renderer"] = scenarioModuleRendererKindName(renderer);
    }
    if (!metadata.empty()) j["metadata"] = metadata;
    return j;
}

bool ScenarioModuleBinding::isFixedScenarioModule() const {
    return kind.trimmed() == QLatin1String("fixedScenarioModule") && !moduleId.trimmed().isEmpty();
}

}  // namespace velmora
