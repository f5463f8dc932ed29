#include "velmora/widgets/ui_document_view/scenario_sdui_build_scope.h"

#include <QVBoxLayout>

#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_document_view.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_focus_spot.h"

namespace velmora {

namespace {

thread_local ScenarioSduiBuildScope* currentScope = nullptr;

const ScenarioSduiComponentContext::ComponentIndex& emptyIndex() {
    static const ScenarioSduiComponentContext::ComponentIndex index;
    return index;
}

}  // namespace

ScenarioSduiComponentContext ScenarioSduiNodeRecipe::context(ScenarioSduiRuleMemo* memo) const {
    const ScenarioUiDocument* document = renderContext.document.get();
    return ScenarioSduiComponentContext(node, document ? document->componentIndex() : emptyIndex(),
                                        depth, path, renderContext, screenId, memo);
}

ScenarioSduiBuildScope::ScenarioSduiBuildScope(ScenarioSduiDocumentView* view,
                                               QList<QString> references)
    : _view(view), _references(std::move(references)), _previous(currentScope) {
    currentScope = this;
}

ScenarioSduiBuildScope::~ScenarioSduiBuildScope() { currentScope = _previous; }

ScenarioSduiBuildScope* ScenarioSduiBuildScope::current() { return currentScope; }

bool ScenarioSduiBuildScope::admitNode() {
    if (_nodes >= ScenarioSduiComponentRegistry::kMaxBuiltNodes) return false;
    ++_nodes;
    return true;
}

ScenarioSduiNodeHost::ScenarioSduiNodeHost(ScenarioSduiNodeRecipe recipe, ScenarioSduiReadLog reads,
                                           QWidget* content, QWidget* parent)
    : QWidget(parent), _recipe(std::move(recipe)), _reads(std::move(reads)), _content(content) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_content);
}

void ScenarioSduiNodeHost::rebuild(ScenarioSduiDocumentView* view) {
    ScenarioSduiBuildScope scope(view, _recipe.references);
    ScenarioSduiReadLog reads;
    QWidget* fresh = buildRecorded(this, _recipe, reads);
    // A kept widget (a recorder) comes back as the same content.
    if (fresh != _content) {
        const ScenarioSduiFocusSpot focus = ScenarioSduiFocusSpot::inside(_content);
        // Deleted at once: changes are applied from the event loop, never inside a handler of
        // the widgets being replaced.
        delete layout()->replaceWidget(_content, fresh);
        delete _content;
        _content = fresh;
        focus.restore(fresh);
    }
    _reads = std::move(reads);
}

QWidget* ScenarioSduiNodeHost::buildRecorded(QWidget* parent, const ScenarioSduiNodeRecipe& recipe,
                                             ScenarioSduiReadLog& reads) {
    ScenarioSduiReadRecording recording(reads);
    ScenarioSduiBuildScope* scope = ScenarioSduiBuildScope::current();
    return ScenarioSduiComponentRegistry::_dispatch(parent, recipe.context(scope->memo()));
}

}  // namespace velmora
