#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/records/chat_message.h"

class QWidget;

namespace velmora {

class ScenarioRuntimeController;
class ScenarioUiDocument;

// The scenario that stands for a message whose structured output carries a UI, as a plain
// record (the scenario runtime converts it to its own scenario type): location "message://" and
// the message id, type 0, not official, a plain-text output contract, nothing else set.
struct TransientScenario {
    QString id;
    QString name;
    QString version;
    QString location;
    // The UI value when it is a map.
    std::optional<framework::Json> uiDocument;
};

// What a scenario UI panel is built from, in the order the renderer takes it. A UI document
// that comes from message metadata renders read-only, with its actions off: it may have been
// restored from a stored or synced session.
struct ScenarioUiRenderContext {
    TransientScenario scenario;
    // The decoded UI map, when there is one and it is within the decoder's bounds.
    std::shared_ptr<const ScenarioUiDocument> document;
    ScenarioUiSpec spec;  // the flat spec (used when there is no document)
    ChatMessage message;
    framework::Json record = framework::Json::object();
    framework::Json data;
    QString content;
    QString rawText;
    QList<QString> errors;
    QList<QString> warnings;
    bool validationFailed = false;
    QString renderPolicy;
    QString previewMode;
    ScenarioRuntimeController* controller = nullptr;
    bool readOnly = true;
};

// Builds the scenario UI panel of a message; registered in the service locator by the scenario
// renderers. Without one the bubble shows BusinessArtifactPanel. UI thread.
class IScenarioUiRenderer {
public:
    virtual ~IScenarioUiRenderer() = default;
    virtual QWidget* build(const ScenarioUiRenderContext& context) = 0;
};

}  // namespace velmora
