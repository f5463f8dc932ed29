#include "velmora/widgets/ui_document_view/scenario_sdui_rule_evaluator.h"

#include <QSet>
#include <QStringList>

#include "framework/core/json/json_text_form.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/core/scenario/velmic_scenario.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_bindings.h"

namespace velmora {

namespace {

using framework::Json;

QString ruleTextForm(const Json& value) {
    if (value.is_string()) return framework::json::utf8Text(value.get<std::string>());
    return framework::json::textForm(value);
}

// A list gives each element's trimmed text form, blanks dropped; another present value its
// trimmed text form when not blank; none gives nothing.
QStringList asStringListOrSingle(const Json& value) {
    QStringList texts;
    if (value.is_null()) return texts;
    if (value.is_array()) {
        for (const Json& element : value) {
            const QString text = ruleTextForm(element).trimmed();
            if (!text.isEmpty()) texts.append(text);
        }
        return texts;
    }
    const QString text = ruleTextForm(value).trimmed();
    if (!text.isEmpty()) texts.append(text);
    return texts;
}

const Json* memberOf(const Json& map, const char* key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &*found;
}

bool scalarsEqual(const Json& actual, const Json& expected) {
    if (expected.is_null()) return actual.is_null();
    if (actual.is_number() && expected.is_number()) {
        if (actual.is_number_integer() && expected.is_number_integer())
            return actual.get<qint64>() == expected.get<qint64>();
        return actual.get<double>() == expected.get<double>();
    }
    if (actual.is_string() && expected.is_string()) return actual == expected;
    if (actual.is_boolean() && expected.is_boolean()) return actual == expected;
    return false;
}

// One evaluation of one node: its rule definitions, the rules on the way (a cycle is cut with
// false), and the results of the rules met so far.
class RuleEvaluation {
public:
    RuleEvaluation(const ScenarioUiRenderContext& context,
                   const ScenarioSduiRuleMemo::RuleIndex& definitions,
                   QHash<QString, ScenarioSduiRuleOutcome>& results)
        : _context(context), _definitions(definitions), _results(results) {}

    bool _evaluateExpression(const Json& expression) {
        switch (expression.type()) {
            case Json::value_t::null:
                return true;
            case Json::value_t::boolean:
                return expression.get<bool>();
            case Json::value_t::number_integer:
            case Json::value_t::number_unsigned:
            case Json::value_t::number_float:
                return expression.get<double>() != 0;
            case Json::value_t::string:
                return evaluateText(
                    framework::json::utf8Text(expression.get<std::string>()).trimmed());
            case Json::value_t::array:
                for (const Json& element : expression) {
                    if (!_evaluateExpression(element)) return false;
                }
                return true;
            case Json::value_t::object:
                return evaluateOperator(expression);
            default:
                return true;
        }
    }

private:
    bool evaluateText(const QString& text) {
        if (text.isEmpty()) return true;
        const auto definition = _definitions.constFind(text);
        if (definition == _definitions.constEnd())
            return ScenarioSduiRuleEvaluator::_isTruthy(
                ScenarioSduiRuleEvaluator::_resolveValue(_context, text));
        // Cut cycles are never reused, so branching through one doubles the work per level:
        // past a few cuts every named rule is unmet, as a cut is, whether known or not, so the
        // results of one build stay those of a node alone.
        if (_cycleCuts >= kMaxCycleCuts) {
            ++_cycleCuts;
            return false;
        }
        if (const auto known = _results.constFind(text); known != _results.constEnd()) {
            ScenarioSduiReadRecording::replay(known->reads);
            return known->holds;
        }
        if (_onTheWay.contains(text)) {
            ++_cycleCuts;
            return false;
        }
        _onTheWay.insert(text);
        const int cutsBefore = _cycleCuts;
        ScenarioSduiRuleOutcome outcome;
        {
            ScenarioSduiReadRecording recording(outcome.reads);
            outcome.holds = _evaluateExpression(**definition);
        }
        ScenarioSduiReadRecording::replay(outcome.reads);
        _onTheWay.remove(text);
        // A result that met a cut cycle depends on where the walk entered it: never reused.
        if (_cycleCuts == cutsBefore) _results.insert(text, outcome);
        return outcome.holds;
    }

    bool evaluateOperator(const Json& map) {
        if (const Json* operand = memberOf(map, "rule")) return _evaluateExpression(*operand);
        if (const Json* operand = memberOf(map, "exists")) return _evaluateExists(*operand);
        if (const Json* operand = memberOf(map, "empty")) return _evaluateEmpty(*operand);
        if (const Json* operand = memberOf(map, "equals")) return _evaluateEquals(*operand);
        for (const char* key : {"notEquals", "not_equals"}) {
            if (const Json* operand = memberOf(map, key)) return !_evaluateEquals(*operand);
        }
        if (const Json* operand = memberOf(map, "not")) return !_evaluateExpression(*operand);
        for (const char* key : {"and", "all"}) {
            if (const Json* operand = memberOf(map, key)) {
                for (const Json* each : _asIterable(*operand)) {
                    if (!_evaluateExpression(*each)) return false;
                }
                return true;
            }
        }
        for (const char* key : {"or", "any"}) {
            if (const Json* operand = memberOf(map, key)) {
                for (const Json* each : _asIterable(*operand)) {
                    if (_evaluateExpression(*each)) return true;
                }
                return false;
            }
        }
        return !map.empty();
    }

    static QList<const Json*> _asIterable(const Json& operand) {
        QList<const Json*> operands;
        if (operand.is_array()) {
            for (const Json& element : operand) operands.append(&element);
        } else {
            operands.append(&operand);
        }
        return operands;
    }

    bool _evaluateExists(const Json& operand) {
        for (const QString& path : asStringListOrSingle(operand)) {
            if (!ScenarioSduiRuleEvaluator::_isTruthy(
                    ScenarioSduiRuleEvaluator::_resolveValue(_context, path)))
                return false;
        }
        return true;
    }

    bool _evaluateEmpty(const Json& operand) {
        for (const QString& path : asStringListOrSingle(operand)) {
            if (ScenarioSduiRuleEvaluator::_isTruthy(
                    ScenarioSduiRuleEvaluator::_resolveValue(_context, path)))
                return false;
        }
        return true;
    }

    struct Pair {
        QString path;
        Json expected;
    };

    static std::optional<Pair> _normalizePair(const Json& operand) {
        if (operand.is_array()) {
            if (operand.size() < 2) return std::nullopt;
            return Pair{ruleTextForm(operand[0]), operand[1]};
        }
        if (!operand.is_object()) return std::nullopt;
        std::optional<QString> path;
        for (const char* key : {"path", "key", "field"}) {
            const Json* value = memberOf(operand, key);
            if (!value || !value->is_string()) continue;
            const QString text = framework::json::utf8Text(value->get<std::string>());
            if (!text.trimmed().isEmpty()) {
                path = text;
                break;
            }
        }
        if (!path) return std::nullopt;
        for (const char* key : {"expected", "value", "equals", "to"}) {
            const Json* value = memberOf(operand, key);
            if (value && !value->is_null()) return Pair{*path, *value};
        }
        return Pair{*path, Json()};
    }

    bool _evaluateEquals(const Json& operand) {
        const std::optional<Pair> pair = _normalizePair(operand);
        if (!pair) return false;
        return scalarsEqual(ScenarioSduiRuleEvaluator::_resolveValue(_context, pair->path),
                            pair->expected);
    }

    const ScenarioUiRenderContext& _context;
    const ScenarioSduiRuleMemo::RuleIndex& _definitions;
    QHash<QString, ScenarioSduiRuleOutcome>& _results;
    static constexpr int kMaxCycleCuts = 64;
    QSet<QString> _onTheWay;
    int _cycleCuts = 0;
};

Json scenarioMap(const ScenarioUiRenderContext& context) {
    if (!context.scenario) return Json::object();
    const VelmicScenario& s = *context.scenario;
    return Json{{"id", s.id},
                {"name", s.name},
                {"description", s.description},
                {"location", s.location},
                {"version", s.version}};
}

}  // namespace

ScenarioSduiConditionResult ScenarioSduiRuleEvaluator::evaluate(
    const ScenarioUiRenderContext& context, const Json& node, ScenarioSduiRequiredBehavior behavior,
    ScenarioSduiRuleMemo* memo) {
    ScenarioSduiRuleMemo local;
    ScenarioSduiRuleMemo& shared = memo ? *memo : local;
    const auto indexRules = [](const Json& rules, ScenarioSduiRuleMemo::RuleIndex& index) {
        for (auto it = rules.begin(); it != rules.end(); ++it)
            index.insert(framework::json::utf8Text(it.key()), &it.value());
    };
    if (!shared._rulesOwner) {
        shared._rulesOwner = context.spec;
        if (const Json* rules = context.rulesSource()) indexRules(*rules, shared._definitions);
    }
    const Json* ownRules = node.is_object() ? memberOf(node, "rules") : nullptr;
    const bool hasOwnRules = ownRules && ownRules->is_object() && !ownRules->empty();
    // A node's own rules replace document rules of the same name for this node only.
    ScenarioSduiRuleMemo::RuleIndex merged;
    QHash<QString, ScenarioSduiRuleOutcome> ownResults;
    if (hasOwnRules) {
        merged = shared._definitions;
        indexRules(*ownRules, merged);
    }
    ScenarioSduiRuleMemo::ItemResults& itemResults = shared._resultsByItem[context.item.get()];
    itemResults.item = context.item;
    RuleEvaluation evaluation(context, hasOwnRules ? merged : shared._definitions,
                              hasOwnRules ? ownResults : itemResults.results);

    ScenarioSduiConditionResult result;
    if (!node.is_object()) return result;
    const Json* requires_ = memberOf(node, "requires");
    const QStringList required = requires_ ? asStringListOrSingle(*requires_) : QStringList();
    bool requiredHeld = true;
    for (const QString& path : required) {
        if (!_isTruthy(_resolveValue(context, path))) requiredHeld = false;
    }
    if (!requiredHeld) {
        result.reasons.append(QStringLiteral("requires: ") + required.join(QStringLiteral(", ")));
        result.enabled = false;
        if (behavior == ScenarioSduiRequiredBehavior::hide) result.visible = false;
    }
    const Json* showIf = memberOf(node, "showIf");
    if (showIf && !showIf->is_null() && !evaluation._evaluateExpression(*showIf)) {
        result.reasons.append(QStringLiteral("showIf: ") + _describeExpression(*showIf));
        result.visible = false;
    }
    const Json* enabledIf = memberOf(node, "enabledIf");
    if (enabledIf && !enabledIf->is_null() && !evaluation._evaluateExpression(*enabledIf)) {
        result.reasons.append(QStringLiteral("enabledIf: ") + _describeExpression(*enabledIf));
        result.enabled = false;
    }
    return result;
}

Json ScenarioSduiRuleEvaluator::_resolveValue(const ScenarioUiRenderContext& context,
                                              const QString& path) {
    const std::optional<ScenarioSduiBindings::RootedPath> split =
        ScenarioSduiBindings::_splitRootedPath(path);
    if (!split) return Json();
    const auto& [text, root, rest] = *split;
    if (root == u"form" || root == u"formState" || root == u"workflow")
        return ScenarioSduiBindings::_resolveRuntimePath(context, text);
    if (root == u"ui" || root == u"uiState" || root == u"state") {
        if (rest.isEmpty()) return ScenarioSduiBindings::_stateRootMap(context);
        return ScenarioSduiBindings::_resolveRuntimePath(context, QStringLiteral("state.") + rest);
    }
    if (root == u"metadata" || root == u"structuredMetadata")
        return ScenarioSduiBindings::_resolveComponentDataPath(context.metadataOrEmpty(), rest);
    if (root == u"data")
        return ScenarioSduiBindings::_resolveComponentDataPath(context.dataOrNull(), rest);
    if (root == u"item")
        return ScenarioSduiBindings::_resolveComponentDataPath(context.itemOrNull(), rest);
    if (root == u"scenario")
        return ScenarioSduiBindings::_resolveComponentDataPath(scenarioMap(context), rest);
    if (root == u"document") {
        if (!context.document) return Json();
        return ScenarioSduiBindings::_resolveComponentDataPath(context.document->json(), rest);
    }
    Json all = ScenarioSduiBindings::_stateRootMap(context);
    all["metadata"] = context.metadataOrEmpty();
    all["data"] = context.dataOrNull();
    all["document"] = context.document ? context.document->json() : Json::object();
    all["scenario"] = scenarioMap(context);
    return ScenarioSduiBindings::_resolveComponentDataPath(all, text);
}

bool ScenarioSduiRuleEvaluator::_isTruthy(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return false;
        case Json::value_t::boolean:
            return value.get<bool>();
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return value.get<double>() != 0;
        case Json::value_t::string:
            return !framework::json::utf8Text(value.get<std::string>()).trimmed().isEmpty();
        case Json::value_t::array:
        case Json::value_t::object:
            return !value.empty();
        default:
            return true;
    }
}

QString ScenarioSduiRuleEvaluator::_describeExpression(const Json& expression) {
    if (expression.is_string()) return framework::json::utf8Text(expression.get<std::string>());
    if (expression.is_object()) {
        if (expression.size() == 1) {
            const auto only = expression.begin();
            return framework::json::utf8Text(only.key()) + QStringLiteral(": ") +
                   ruleTextForm(only.value());
        }
        QStringList keys;
        for (const auto& [key, value] : expression.items())
            keys.append(framework::json::utf8Text(key));
        return keys.join(QStringLiteral(", "));
    }
    if (expression.is_array()) {
        QStringList parts;
        for (const Json& element : expression) parts.append(ruleTextForm(element));
        return parts.join(QStringLiteral(", "));
    }
    return ruleTextForm(expression);
}

}  // namespace velmora
