#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/core/scenario/models/scenario_ui_layout_validation.h"
#include "velmora/core/scenario/scenario_module_binding.h"

namespace velmora {

struct ScenarioLayoutTemplateConstraints;

// A decoded scenario UI document: an app document (screens and a component tree) or a legacy
// flat spec. An immutable value: copies share one decoded form, whose validation is computed
// when it is read and whose component index and runtime document are computed once, on first
// use. Accessors are forgiving: a missing or mistyped key gives an empty map, an empty list or
// none.
class ScenarioUiDocument {
public:
    // Bounds on outside documents, which the recursive walks would otherwise overflow on.
    static constexpr int kMaxDepth = 128;     // nesting levels of maps and lists
    static constexpr int kMaxNodes = 20'000;  // maps and lists

    // A value that is not a map reads as an empty (legacy) document. Throws JsonFormatError for
    // a tree deeper than kMaxDepth or with more than kMaxNodes maps and lists.
    static ScenarioUiDocument fromJson(const framework::Json& j);

    // Kind tests on a raw document map.
    static bool isAppDocument(const framework::Json& document);
    // The binding of "moduleBinding" (when a non-empty map), else of "module", when it names a
    // module; none for a binding whose flags are mistyped.
    static std::optional<ScenarioModuleBinding> _moduleBindingForDocument(
        const framework::Json& document);
    static bool isModuleBoundDocument(const framework::Json& document);

    // Layout validation of a raw document map; the empty result for a legacy document.
    static ScenarioUiLayoutValidationResult validateLayoutJson(const framework::Json& document);
    static std::optional<QString> templateBackedDocumentError(const framework::Json& document);
    static std::optional<QString> templateBackedStructureError(const framework::Json& document);
    static std::optional<QString> _validateTemplateRoot(
        const framework::Json& layout, const ScenarioLayoutTemplateConstraints& constraints);
    static std::optional<QString> _validateTemplateScreen(
        const framework::Json& screen, const QString& path,
        const ScenarioLayoutTemplateConstraints& constraints);
    static std::optional<QString> _validateTemplateComponent(
        const framework::Json& component, const QString& path,
        const ScenarioLayoutTemplateConstraints& constraints);

    ScenarioUiDocumentMode mode() const;
    const framework::Json& json() const;
    const ScenarioUiLayoutValidationResult& validation() const;
    bool hasBlockingValidationErrors() const;

    // Trimmed texts, none when missing or blank.
    std::optional<QString> title() const;
    std::optional<QString> description() const;
    std::optional<QString> entry() const;
    std::optional<QString> schemaVersion() const;
    std::optional<QString> documentKind() const;  // "kind", else "type"
    std::optional<QString> layoutPreset() const;  // else the layout root's

    framework::Json metadata() const;
    framework::Json layout() const;
    framework::Json rules() const;
    framework::Json variants() const;
    framework::Json theme() const;
    framework::Json fallback() const;
    framework::Json capabilities() const;
    framework::Json bindings() const;
    framework::Json layoutOptions() const;  // else the layout root's
    framework::Json moduleBinding() const;  // "moduleBinding" when not empty, else "module"

    QList<framework::Json> screens() const;
    QList<framework::Json> components() const;
    QList<framework::Json> actions() const;

    // Component maps by id, over the layout, the components and the screens; a later id
    // replaces an earlier one. The maps live as long as this document or a copy of it.
    const QHash<QString, const framework::Json*>& componentIndex() const;
    const framework::Json* resolveComponent(const QString& id) const;
    // Every action and field map of the document, each once.
    QList<framework::Json> collectActions() const;
    QList<framework::Json> collectFields() const;
    std::optional<ScenarioModuleBinding> typedModuleBinding() const;

    // The document compiled from its layout template and validated, shared by every caller.
    std::shared_ptr<const ScenarioUiDocument> runtimeDocument() const;
    const framework::Json& runtimeJson() const;
    // The document as a flat spec. Throws JsonTypeError where the flat spec's reader refuses a
    // mistyped strict flag (a legacy "compact", a field's "required").
    ScenarioUiSpec previewSpec() const;

private:
    struct Data;
    explicit ScenarioUiDocument(std::shared_ptr<const Data> data);
    static ScenarioUiDocument _decode(framework::Json json);

    std::shared_ptr<const Data> _data;
};

}  // namespace velmora
