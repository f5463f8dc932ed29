#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"

namespace velmora {

// Runs what a component's action asks of the running app: moving to a screen, patching the
// form and UI state, importing assets and recording audio. The asset store is not part of this
// runtime yet, so imports and recordings only say so. Static members only; no state.
class ScenarioAssetControlCoordinator {
public:
    // True when one of its rules handled the action; the caller toasts the label on false.
    static QCoro::Task<bool> handleAction(ScenarioUiRenderContext context,
                                          ScenarioUiActionSpec action);

    // The type, else the event, else the metadata's "controlType": trimmed, lower-cased.
    static QString _normalizedActionType(const ScenarioUiActionSpec& action);
    static bool _isNavigateAction(const QString& key);
    static bool _isStatePatchEvent(const QString& key);
    static bool _isFileImportEvent(const QString& key);
    static bool _isImageImportEvent(const QString& key);
    static bool _isAudioImportEvent(const QString& key);
    static bool _isAudioRecordEvent(const QString& key);

    static std::optional<QString> _navigationTarget(const ScenarioUiActionSpec& action);
    static std::optional<QString> _stateKeyFor(const ScenarioUiActionSpec& action);
    // "ui", "both" or "form".
    static QString _scopeFor(const ScenarioUiActionSpec& action);
    static bool _hasStatePatch(const ScenarioUiActionSpec& action);

private:
    static bool _navigate(const ScenarioUiRenderContext& context,
                          const ScenarioUiActionSpec& action);
    static bool _applyStatePatch(const ScenarioUiRenderContext& context,
                                 const ScenarioUiActionSpec& action);
    static void _importPickedFiles();
    static void _recordAudio();
};

}  // namespace velmora
