#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/widgets/parts/attachment_view_model.h"

namespace velmora {

struct ChatMessage;
struct ScenarioUiSpec;
struct VelmicScenario;
class ScenarioUiDocument;

// How much workbench chrome scenario renderers show: `debugPreview` is the workbench view (screen
// switcher, component library, region labels, document header); every other mode is a product
// view that hides it.
enum class ScenarioUiExperienceMode {
    productPreview,
    designPreview,
    interactivePreview,
    debugPreview,
    runtimeRun
};

// Trimmed, lower-cased and stripped of underscores, then matched; anything else is debugPreview.
ScenarioUiExperienceMode parseScenarioUiExperienceMode(const std::optional<QString>& name);
bool hidesWorkbenchChrome(ScenarioUiExperienceMode mode);

// What an unmet "requires" does to a node: hide it, or leave it shown but disabled.
enum class ScenarioSduiRequiredBehavior { hide, disable };

// What every scenario UI renderer receives: a cheap value whose large parts are shared, so a copy
// per list element copies pointers. Renderers never change it; they derive copies with copyWith.
// A context without a runtime controller renders read-only: nothing is written.
struct ScenarioUiRenderContext {
    std::shared_ptr<const VelmicScenario> scenario;
    std::shared_ptr<const ScenarioUiDocument> document;
    std::shared_ptr<const ScenarioUiSpec> spec;
    std::shared_ptr<const ChatMessage> message;
    // The structured output record (an empty map when there is none).
    std::shared_ptr<const framework::Json> metadata;
    std::shared_ptr<const framework::Json> data;
    // The current list element when a component renders once per element.
    std::shared_ptr<const framework::Json> item;
    QString content;
    QString rawText;
    QList<QString> errors;
    QList<QString> warnings;
    bool validationFailed = false;
    std::optional<QString> renderPolicy;
    std::optional<QString> previewMode;
    QPointer<ScenarioRuntimeController> runtimeController;
    // The folders local pictures named by a document may be read from; nothing else is read.
    AttachmentRoots localImageRoots;

    // The spec's title, else the scenario's name.
    std::optional<QString> title() const;
    // The spec's subtitle; else the scenario's trimmed description when not blank; else its id.
    QString subtitle() const;
    ScenarioUiExperienceMode experienceMode() const;
    bool isProductPreview() const;
    // The named rules: the document's own "rules" map when it has entries, else the flat UI
    // record's layout "rules" map, else its metadata's "rules" map, else an empty map.
    framework::Json rules() const;
    // The map rules() copies, inside the document or the flat UI record; null when there is none.
    const framework::Json* rulesSource() const;
    bool showRawJson() const;

    struct Changes {
        std::optional<std::shared_ptr<const ScenarioUiDocument>> document;
        std::shared_ptr<const framework::Json> item;
    };
    // Every member kept, except that a given document replaces the document and the copy's item
    // is the given item.
    ScenarioUiRenderContext copyWith(Changes changes) const;

    // The canonical path of a local picture a document names, when it is a file inside one of
    // localImageRoots: an absolute path as it is, a relative one tried against each root in
    // order (never against the working directory); else an empty text.
    QString resolveLocalImagePath(const QString& path) const;

    // The members that may be missing read as empty values.
    const framework::Json& metadataOrEmpty() const;
    const framework::Json& dataOrNull() const;
    const framework::Json& itemOrNull() const;
};

}  // namespace velmora
