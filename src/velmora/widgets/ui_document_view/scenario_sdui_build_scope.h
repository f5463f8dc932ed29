#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_bindings.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_rule_evaluator.h"

namespace velmora {

class ScenarioSduiDocumentView;

// What a node is built from again, without the build that first made it.
struct ScenarioSduiNodeRecipe {
    framework::Json node;
    int depth = 0;
    QString path;
    ScenarioUiRenderContext renderContext;
    std::optional<QString> screenId;
    // The component references being expanded around the node (the cycle guard's path).
    QList<QString> references;

    // A context for the node in the current build; the index is the render context's document's.
    ScenarioSduiComponentContext context(ScenarioSduiRuleMemo* memo) const;
};

// One build of a view or of a part of it: the named-rule memo, the node budget, the references
// being expanded, and the document view that rebuilds the nodes that read the controller (none
// for a one-off build). The innermost scope of the thread is the current one. UI thread.
class ScenarioSduiBuildScope {
public:
    explicit ScenarioSduiBuildScope(ScenarioSduiDocumentView* view, QList<QString> references = {});
    ~ScenarioSduiBuildScope();
    ScenarioSduiBuildScope(const ScenarioSduiBuildScope&) = delete;
    ScenarioSduiBuildScope& operator=(const ScenarioSduiBuildScope&) = delete;

    static ScenarioSduiBuildScope* current();

    ScenarioSduiDocumentView* view() const { return _view; }
    ScenarioSduiRuleMemo* memo() { return &_memo; }
    QList<QString>& references() { return _references; }
    // Counts one more node; false once the build has made its maximum.
    bool admitNode();

private:
    ScenarioSduiDocumentView* _view;
    QList<QString> _references;
    ScenarioSduiRuleMemo _memo;
    int _nodes = 0;
    ScenarioSduiBuildScope* _previous;
};

// Holds the widget of a node that read the controller, so that the view can replace it in
// place when one of the keys it read changes.
class ScenarioSduiNodeHost : public QWidget {
    Q_OBJECT
public:
    ScenarioSduiNodeHost(ScenarioSduiNodeRecipe recipe, ScenarioSduiReadLog reads, QWidget* content,
                         QWidget* parent);

    const ScenarioSduiReadLog& reads() const { return _reads; }
    // Builds the node again in a scope of `view` and swaps it in.
    void rebuild(ScenarioSduiDocumentView* view);

    // Builds the node of `recipe` in the current scope, noting its reads (its own rules
    // included) in `reads`.
    static QWidget* buildRecorded(QWidget* parent, const ScenarioSduiNodeRecipe& recipe,
                                  ScenarioSduiReadLog& reads);

private:
    ScenarioSduiNodeRecipe _recipe;
    ScenarioSduiReadLog _reads;
    QWidget* _content;
};

}  // namespace velmora
