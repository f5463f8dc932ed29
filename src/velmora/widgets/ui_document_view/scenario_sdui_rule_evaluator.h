#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_bindings.h"

namespace velmora {

struct ScenarioSduiConditionResult {
    bool visible = true;
    bool enabled = true;
    // One text per failed rule, in the order requires, showIf, enabledIf.
    QList<QString> reasons;

    // Visible and enabled only when both are; this result's reasons, then the other's.
    ScenarioSduiConditionResult merge(const ScenarioSduiConditionResult& other) const {
        return {visible && other.visible, enabled && other.enabled, reasons + other.reasons};
    }

    bool operator==(const ScenarioSduiConditionResult&) const = default;
};

// A named rule's result and the controller state its evaluation read.
struct ScenarioSduiRuleOutcome {
    bool holds = false;
    ScenarioSduiReadLog reads;
};

// The results of the document's named rules during one build of a view, shared by its nodes
// (apart per list element, whose item a rule may read); a build makes a new one, because any
// change of the controller's state can change them. Nodes with rules of their own evaluate
// theirs apart. A reused result replays its reads, so every node records what it depends on.
class ScenarioSduiRuleMemo {
public:
    using RuleIndex = QHash<QString, const framework::Json*>;

    ScenarioSduiRuleMemo() = default;
    // Not copied: one build's results stay with that build.
    ScenarioSduiRuleMemo(const ScenarioSduiRuleMemo&) = delete;
    ScenarioSduiRuleMemo& operator=(const ScenarioSduiRuleMemo&) = delete;

private:
    friend class ScenarioSduiRuleEvaluator;
    struct ItemResults {
        // Held so that no later element can take the address of a finished one.
        std::shared_ptr<const framework::Json> item;
        QHash<QString, ScenarioSduiRuleOutcome> results;
    };
    // The named rules by name, pointing into the flat UI record the memo holds.
    std::optional<std::shared_ptr<const ScenarioUiSpec>> _rulesOwner;
    RuleIndex _definitions;
    QHash<const framework::Json*, ItemResults> _resultsByItem;
};

// Evaluates a node's "requires", "showIf" and "enabledIf" against the render context and the
// runtime state. Never fails: malformed rules evaluate by fixed fallbacks, and an operator it
// does not know counts as met (rules fail open: they are no access check). A named rule met again
// while it is being evaluated gives false.
class ScenarioSduiRuleEvaluator {
public:
    static ScenarioSduiConditionResult evaluate(const ScenarioUiRenderContext& context,
                                                const framework::Json& node,
                                                ScenarioSduiRequiredBehavior behavior,
                                                ScenarioSduiRuleMemo* memo = nullptr);

    // The value a rule path reaches: roots "form", "formState", "workflow", "ui", "uiState",
    // "state", "metadata", "structuredMetadata", "data", "item", "document", "scenario".
    static framework::Json _resolveValue(const ScenarioUiRenderContext& context,
                                         const QString& path);
    static bool _isTruthy(const framework::Json& value);
    static QString _describeExpression(const framework::Json& expression);
};

}  // namespace velmora
