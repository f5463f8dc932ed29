// Scenario UI documents over any JSON text: decoding with its bounds and validation, the
// component index and collectors, the runtime document and the flat preview. Decoding refuses
// only an oversized tree (JsonFormatError); the preview only a mistyped strict flag
// (JsonTypeError); nothing changes the decoded input. The rules of every node evaluate without
// failing, the same with the shared results of one build as alone, and every hidden or disabled
// node names a reason. The input's "form" and "ui" maps seed the runtime state the rules read.
#include <QByteArray>
#include <QSet>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "framework/core/json/json.h"
#include "fuzz_check.h"
#include "velmora/core/scenario/layout/scenario_layout_template_registry.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_rule_evaluator.h"

namespace {

using framework::Json;
using velmora::ScenarioUiDocument;

void checkDocument(const ScenarioUiDocument& document) {
    fuzzing::check(document.validation() == ScenarioUiDocument::validateLayoutJson(document.json()),
                   "validation is a function of the map");
    if (document.mode() == velmora::ScenarioUiDocumentMode::legacy) {
        fuzzing::check(
            document.validation().errors.isEmpty() && document.validation().warnings.isEmpty(),
            "a legacy document has no findings");
    }
    for (auto it = document.componentIndex().begin(); it != document.componentIndex().end(); ++it) {
        fuzzing::check(!it.key().trimmed().isEmpty() && it.value()->is_object(),
                       "indexed components are maps under a non-blank id");
    }
    QSet<QByteArray> seen;
    for (const Json& action : document.collectActions()) {
        const QByteArray text = framework::json::dumpUtf8(action);
        fuzzing::check(!seen.contains(text), "collected actions are distinct");
        seen.insert(text);
    }
    document.collectFields();
    document.typedModuleBinding();
    try {
        document.previewSpec();
    } catch (const framework::JsonTypeError&) {
    }
}

using velmora::ScenarioSduiConditionResult;
using velmora::ScenarioSduiRequiredBehavior;
using velmora::ScenarioSduiRuleEvaluator;

// The first maps of the tree, depth first: enough to reach every rule of a small document while
// a large one stays quick to evaluate.
void collectMaps(const Json& value, QList<const Json*>& maps) {
    constexpr qsizetype kMaxNodes = 2000;
    if (maps.size() >= kMaxNodes) return;
    if (value.is_object()) maps.append(&value);
    if (!value.is_structured()) return;
    for (const Json& child : value) collectMaps(child, maps);
}

void checkRules(const std::shared_ptr<const ScenarioUiDocument>& document, const Json& input) {
    velmora::ScenarioRuntimeController controller;
    if (input.is_object()) {
        if (const auto form = input.find("form"); form != input.end() && form->is_object())
            controller.mergeFormState(*form);
        if (const auto ui = input.find("ui"); ui != input.end() && ui->is_object())
            controller.mergeUiState(*ui);
    }
    velmora::ScenarioUiRenderContext context;
    context.document = document;
    context.runtimeController = &controller;
    QList<const Json*> maps;
    collectMaps(document->json(), maps);
    velmora::ScenarioSduiRuleMemo memo;
    for (const Json* node : maps) {
        const ScenarioSduiConditionResult hidden =
            ScenarioSduiRuleEvaluator::evaluate(context, *node, ScenarioSduiRequiredBehavior::hide);
        const ScenarioSduiConditionResult disabled = ScenarioSduiRuleEvaluator::evaluate(
            context, *node, ScenarioSduiRequiredBehavior::disable);
        fuzzing::check(ScenarioSduiRuleEvaluator::evaluate(
                           context, *node, ScenarioSduiRequiredBehavior::hide, &memo) == hidden,
                       "the results of one build are those of a node alone");
        fuzzing::check(hidden.enabled == disabled.enabled && hidden.reasons == disabled.reasons &&
                           (disabled.visible || !hidden.visible),
                       "an unmet requirement only decides between hiding and disabling");
        for (const ScenarioSduiConditionResult& result : {hidden, disabled}) {
            fuzzing::check((result.visible && result.enabled) == result.reasons.isEmpty(),
                           "a hidden or disabled node names why");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<Json> value = framework::json::tryParse(text);
    if (!value) return 0;
    std::optional<ScenarioUiDocument> document;
    try {
        document = ScenarioUiDocument::fromJson(*value);
    } catch (const framework::JsonFormatError&) {
        return 0;
    }
    fuzzing::check(!value->is_object() || document->json() == *value,
                   "the document keeps the map it read");
    checkDocument(*document);

    const auto runtime = document->runtimeDocument();
    fuzzing::check(runtime == document->runtimeDocument(), "the runtime document is shared");
    checkDocument(*runtime);
    checkRules(std::make_shared<const ScenarioUiDocument>(*document), *value);
    fuzzing::check(velmora::ScenarioLayoutTemplateRegistry::compileRuntimeDocument(
                       runtime->json()) == runtime->json(),
                   "a runtime document compiles to itself");
    return 0;
}
