#include "velmora/widgets/ui_document_view/scenario_asset_control_coordinator.h"

#include <QSet>

#include "framework/config/application.h"
#include "framework/core/json/json_text_form.h"
#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_bindings.h"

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

// The value of the first of `keys` that `map` holds and that is not null.
const Json* firstPresent(const Json& map, std::initializer_list<const char*> keys) {
    if (!map.is_object()) return nullptr;
    for (const char* key : keys) {
        const auto found = map.find(key);
        if (found != map.end() && !found->is_null()) return &*found;
    }
    return nullptr;
}

std::optional<QString> presentText(const Json& map, std::initializer_list<const char*> keys) {
    const Json* value = firstPresent(map, keys);
    if (!value) return std::nullopt;
    return nonBlank(framework::json::textForm(*value));
}

QSet<QString> importEvents(const QString& singular, const QString& plural) {
    return {
        "scenario.import." + singular, "scenario.import." + plural, "asset." + singular + ".import",
        "asset." + plural + ".import", "import." + singular,        "import." + plural,
        singular + ".import"};
}

}  // namespace

QString ScenarioAssetControlCoordinator::_normalizedActionType(const ScenarioUiActionSpec& action) {
    for (const auto& candidate :
         {action.type, action.event, firstMapText(action.metadata, {"controlType"})}) {
        if (auto text = nonBlank(candidate)) return text->toLower();
    }
    return {};
}

bool ScenarioAssetControlCoordinator::_isNavigateAction(const QString& key) {
    static const QSet<QString> kKeys{"navigate", "scenario.navigate", "ui.navigate",
                                     "screen.navigate"};
    return kKeys.contains(key);
}

bool ScenarioAssetControlCoordinator::_isStatePatchEvent(const QString& key) {
    static const QSet<QString> kKeys{"scenario.state.patch", "scenario.form.patch",
                                     "scenario.ui.patch",    "state.patch",
                                     "form.patch",           "ui.patch"};
    return kKeys.contains(key);
}

bool ScenarioAssetControlCoordinator::_isFileImportEvent(const QString& key) {
    static const QSet<QString> kKeys = importEvents("file", "files");
    return kKeys.contains(key);
}

bool ScenarioAssetControlCoordinator::_isImageImportEvent(const QString& key) {
    static const QSet<QString> kKeys = importEvents("image", "images");
    return kKeys.contains(key);
}

bool ScenarioAssetControlCoordinator::_isAudioImportEvent(const QString& key) {
    static const QSet<QString> kKeys = importEvents("audio", "audios");
    return kKeys.contains(key);
}

bool ScenarioAssetControlCoordinator::_isAudioRecordEvent(const QString& key) {
    static const QSet<QString> kKeys{"scenario.record.audio", "scenario.audio.record",
                                     "asset.audio.record", "record.audio", "audio.record"};
    return kKeys.contains(key);
}

std::optional<QString> ScenarioAssetControlCoordinator::_navigationTarget(
    const ScenarioUiActionSpec& action) {
    if (auto target = nonBlank(action.target)) return target;
    // Only the first present key of each map counts: an empty "to" hides a "target".
    if (auto target = presentText(action.payload, {"to", "target", "screen", "screenId"}))
        return target;
    return presentText(action.metadata, {"to", "target", "screen", "screenId"});
}

std::optional<QString> ScenarioAssetControlCoordinator::_stateKeyFor(
    const ScenarioUiActionSpec& action) {
    if (auto key = firstMapText(action.payload, {"stateKey", "targetKey"})) return key;
    return firstMapText(action.metadata, {"stateKey"});
}

QString ScenarioAssetControlCoordinator::_scopeFor(const ScenarioUiActionSpec& action) {
    const Json* scope = firstPresent(action.payload, {"scope", "targetState"});
    if (!scope) scope = firstPresent(action.metadata, {"scope"});
    const QString word = scope ? framework::json::textForm(*scope).trimmed().toLower() : QString();
    return word == u"ui" || word == u"both" ? word : QStringLiteral("form");
}

bool ScenarioAssetControlCoordinator::_hasStatePatch(const ScenarioUiActionSpec& action) {
    const Json& payload = action.payload;
    return payload.is_object() && (payload.contains("formState") || payload.contains("uiState") ||
                                   payload.contains("value"));
}

bool ScenarioAssetControlCoordinator::_navigate(const ScenarioUiRenderContext& context,
                                                const ScenarioUiActionSpec& action) {
    const std::optional<QString> target = _navigationTarget(action);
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

bool ScenarioAssetControlCoordinator::_applyStatePatch(const ScenarioUiRenderContext& context,
                                                       const ScenarioUiActionSpec& action) {
    const std::optional<QString> key = _stateKeyFor(action);
    const bool hasPatch = _hasStatePatch(action);
    ScenarioRuntimeController* controller = context.runtimeController.data();
    if (!controller) {
        if (!hasPatch && !key) return false;
        framework::Application::toast(kNoStateController);
        return true;
    }
    if (!hasPatch) return false;
    const Json& payload = action.payload;
    if (const auto form = payload.find("formState"); form != payload.end() && form->is_object())
        controller->mergeFormState(*form);
    if (const auto ui = payload.find("uiState"); ui != payload.end() && ui->is_object())
        controller->mergeUiState(*ui);
    if (const auto value = payload.find("value"); key && value != payload.end())
        ScenarioSduiBindings::_writeComponentValueToRuntime(*controller, _scopeFor(action), *key,
                                                            *value);
    return true;
}

void ScenarioAssetControlCoordinator::_importPickedFiles() {
    framework::Application::toast(kNoAssetStore);
}

void ScenarioAssetControlCoordinator::_recordAudio() {
    framework::Application::toast(kNoAssetStore);
}

QCoro::Task<bool> ScenarioAssetControlCoordinator::handleAction(ScenarioUiRenderContext context,
                                                                ScenarioUiActionSpec action) {
    const QString key = _normalizedActionType(action);
    if (_isNavigateAction(key)) co_return _navigate(context, action);
    if (_isStatePatchEvent(key) || _hasStatePatch(action))
        co_return _applyStatePatch(context, action);
    if (_isFileImportEvent(key) || _isImageImportEvent(key) || _isAudioImportEvent(key)) {
        _importPickedFiles();
        co_return true;
    }
    if (_isAudioRecordEvent(key)) {
        _recordAudio();
        co_return true;
    }
    co_return false;
}

}  // namespace velmora
