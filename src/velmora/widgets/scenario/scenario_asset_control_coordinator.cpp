#include "velmora/widgets/scenario/scenario_asset_control_coordinator.h"

#include <QSet>

#include "framework/config/application.h"
#include "framework/core/json/json_text_form.h"
#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/widgets/scenario/scenario_sdui_bindings.h"
#include "velmora/widgets/scenario/scenario_ui_render_context.h"

namespace velmora {

namespace {

using framework::Json;

const QString kNoStateController = QStringLiteral("当前运行时未暴露状态控制器");
const QString kNoAssetStore = QStringLiteral("当前运行时未暴露资产存储");

std::optional<QString> nonBlank(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

// The trimmed text form of the first of `keys` in `map` that is not null and not blank.
std::optional<QString> firstMapText(const Json& map, std::initializer_list<const char*> keys) {
    if (!map.is_object()) return std::nullopt;
    for (const char* key : keys) {
        const auto found = map.find(key);
        if (found == map.end() || found->is_null()) continue;
        if (auto text = nonBlank(framework::json::textForm(*found))) return text;
    }
    return std::nullopt;
}

// The first present of the candidates, trimmed and lower-cased.
QString normalisedWord(std::initializer_list<std::optional<QString>> candidates) {
    for (const auto& candidate : candidates) {
        if (auto text = nonBlank(candidate)) return text->toLower();
    }
    return {};
}

QSet<QString> importEvents(const QString& singular, const QString& plural) {
    return {
        "scenario.import." + singular, "scenario.import." + plural, "asset." + singular + ".import",
        "asset." + plural + ".import", "import." + singular,        "import." + plural,
        singular + ".import"};
}

bool isImportEvent(const QString& event) {
    static const QSet<QString> kEvents = importEvents("file", "files") +
                                         importEvents("image", "images") +
                                         importEvents("audio", "audios");
    return kEvents.contains(event);
}

bool navigate(const ScenarioUiRenderContext& context, const ScenarioUiActionSpec& action) {
    std::optional<QString> target = nonBlank(action.target);
    if (!target) target = firstMapText(action.payload, {"to", "target", "screen", "screenId"});
    if (!target) target = firstMapText(action.metadata, {"to", "target", "screen", "screenId"});
    if (ScenarioRuntimeController* controller = context.runtimeController.data()) {
        if (target) {
            controller->setUiValue(QStringLiteral("screen"), *target);
        } else {
            framework::Application::toast(QStringLiteral("未指定跳转目标"));
        }
    } else {
        framework::Application::toast(target ? QStringLiteral("无法切换页面") : kNoStateController);
    }
    return true;
}

bool patchState(const ScenarioUiRenderContext& context, const ScenarioUiActionSpec& action) {
    const Json& payload = action.payload;
    const auto mapEntry = [&payload](const char* key) -> const Json* {
        if (!payload.is_object()) return nullptr;
        const auto found = payload.find(key);
        return found != payload.end() && found->is_object() ? &*found : nullptr;
    };
    const Json* formPatch = mapEntry("formState");
    const Json* uiPatch = mapEntry("uiState");
    const bool hasValue = payload.is_object() && payload.contains("value");
    std::optional<QString> key;
    if (hasValue) {
        key = firstMapText(payload, {"stateKey", "targetKey"});
        if (!key) key = firstMapText(action.metadata, {"stateKey"});
    }
    ScenarioRuntimeController* controller = context.runtimeController.data();
    if (!controller) {
        framework::Application::toast(kNoStateController);
    } else {
        if (formPatch) controller->mergeFormState(*formPatch);
        if (uiPatch) controller->mergeUiState(*uiPatch);
        if (key) {
            std::optional<QString> scope = firstMapText(payload, {"scope", "targetState"});
            if (!scope) scope = firstMapText(action.metadata, {"scope"});
            const QString word = scope.value_or(QString()).toLower();
            ScenarioSduiBindings::_writeComponentValueToRuntime(
                *controller, word == u"ui" || word == u"both" ? word : QStringLiteral("form"), *key,
                payload.at("value"));
        }
    }
    return formPatch || uiPatch || key;
}

}  // namespace

QCoro::Task<bool> ScenarioAssetControlCoordinator::handleAction(ScenarioUiRenderContext context,
                                                                ScenarioUiActionSpec action) {
    const auto controlType = firstMapText(action.metadata, {"controlType"});
    static const QSet<QString> kNavigation{"navigate", "scenario.navigate", "ui.navigate",
                                           "screen.navigate"};
    if (kNavigation.contains(normalisedWord({action.type, action.event, controlType})))
        co_return navigate(context, action);

    const QString event = normalisedWord({action.event, action.type, controlType});
    static const QSet<QString> kPatches{"scenario.state.patch", "scenario.form.patch",
                                        "scenario.ui.patch",    "state.patch",
                                        "form.patch",           "ui.patch"};
    const bool patchKeys = action.payload.is_object() &&
                           (action.payload.contains("formState") ||
                            action.payload.contains("uiState") || action.payload.contains("value"));
    if (kPatches.contains(event) || patchKeys) co_return patchState(context, action);

    static const QSet<QString> kRecording{"scenario.record.audio", "scenario.audio.record",
                                          "asset.audio.record", "record.audio", "audio.record"};
    if (isImportEvent(event) || kRecording.contains(event)) {
        framework::Application::toast(kNoAssetStore);
        co_return true;
    }
    co_return false;
}

}  // namespace velmora
