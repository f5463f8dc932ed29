#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_rule_evaluator.h"

namespace velmora {

// The context of one layout node while it is built: the render context, the node, where it sits
// and whether its rules (evaluated with `hide` when the context is made) show and enable it. The
// view-building context is the parent widget the builders receive beside it. The component index
// and the rule memo belong to the build and must outlive every context made from them.
class ScenarioSduiComponentContext {
public:
    using ComponentIndex = QHash<QString, const framework::Json*>;

    ScenarioSduiComponentContext(framework::Json node, const ComponentIndex& componentIndex,
                                 int depth, QString path, ScenarioUiRenderContext renderContext,
                                 std::optional<QString> screenId = std::nullopt,
                                 ScenarioSduiRuleMemo* memo = nullptr);

    const ScenarioUiRenderContext& renderContext() const { return _renderContext; }
    // The render context's document; null when it has none.
    const ScenarioUiDocument* document() const { return _renderContext.document.get(); }
    const framework::Json& node() const { return _node; }
    const ComponentIndex& componentIndex() const { return *_componentIndex; }
    const QString& path() const { return _path; }
    int depth() const { return _depth; }
    const std::optional<QString>& screenId() const { return _screenId; }
    const ScenarioSduiConditionResult& conditions() const { return _conditions; }
    ScenarioSduiRuleMemo* memo() const { return _memo; }

    // The node's "type", trimmed, when not blank; else "panel".
    QString type() const;
    // The node's "id", else its "key", trimmed and only when not blank.
    std::optional<QString> id() const;
    // The first non-blank of "title", "label" and "name"; else the id unless
    // _previewHidesStructuralTitle holds; else the type.
    QString title() const;
    // "description", else "subtitle", trimmed and not blank.
    std::optional<QString> description() const;
    // The node's "metadata" map; an empty map when it is not a map.
    framework::Json metadata() const;
    // The node's "value", else its "content", else its "text"; null when none is there.
    framework::Json primaryValue() const;
    // The first of "text", "content", "value", "label", "title" whose text form is not blank,
    // trimmed; none when all are.
    std::optional<QString> textContent() const;
    // In product modes, ids of structural places ("layout.", "$.", ".body", …) are no titles.
    bool _previewHidesStructuralTitle() const;

    // The context of a nested node: depth one more, the given path, the same index, screen and
    // memo; the render context copied with the item when one is given.
    ScenarioSduiComponentContext child(framework::Json node, QString path,
                                       std::shared_ptr<const framework::Json> item = {}) const;

    // "item" and "item.<path>" read the current list element, a component id gives that
    // component's map, a map naming a component by id (else key) gives the component; any other
    // text comes back trimmed and any other value unchanged. Never fails.
    framework::Json resolveReference(const framework::Json& value) const;

    // The map elements of the node's "fields" or "actions" list, decoded in order; elements that
    // are no maps, or that the record's reader refuses, are skipped.
    QList<ScenarioUiFieldSpec> fields() const;
    QList<ScenarioUiActionSpec> actions() const;

private:
    framework::Json _node;
    const ComponentIndex* _componentIndex;
    int _depth;
    QString _path;
    ScenarioUiRenderContext _renderContext;
    std::optional<QString> _screenId;
    ScenarioSduiRuleMemo* _memo;
    ScenarioSduiConditionResult _conditions;
};

}  // namespace velmora
