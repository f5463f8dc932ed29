#include "velmora/widgets/ui_document_view/scenario_sdui_rule_evaluator.h"

#include <gtest/gtest.h>

#include "support/print_to.h"
#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/core/scenario/velmic_scenario.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_bindings.h"

namespace {

using framework::Json;
using velmora::ScenarioSduiBindings;
using velmora::ScenarioSduiConditionResult;
using velmora::ScenarioSduiRequiredBehavior;
using velmora::ScenarioSduiRuleEvaluator;
using velmora::ScenarioUiRenderContext;

// A context over a live controller, with named rules in the flat UI record's layout.
class RuleEvaluatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto spec = std::make_shared<velmora::ScenarioUiSpec>();
        spec->layout = Json{{"rules", Json::object()}};
        _spec = spec;
        auto scenario = std::make_shared<velmora::VelmicScenario>();
        scenario->id = QStringLiteral("intake");
        scenario->version = QStringLiteral("1.2.0");
        context.scenario = scenario;
        context.spec = spec;
        context.runtimeController = &controller;
    }

    void setRules(const Json& rules) { _spec->layout["rules"] = rules; }

    ScenarioSduiConditionResult evaluate(const Json& node, ScenarioSduiRequiredBehavior behavior =
                                                               ScenarioSduiRequiredBehavior::hide) {
        return ScenarioSduiRuleEvaluator::evaluate(context, node, behavior);
    }

    bool shows(const Json& expression) { return evaluate(Json{{"showIf", expression}}).visible; }

    velmora::ScenarioRuntimeController controller;
    ScenarioUiRenderContext context;

private:
    std::shared_ptr<velmora::ScenarioUiSpec> _spec;
};

TEST_F(RuleEvaluatorTest, RequiresHidesOrDisablesAndNamesEveryPath) {
    EXPECT_EQ(evaluate(Json::object()), ScenarioSduiConditionResult());
    EXPECT_EQ(evaluate(Json{{"requires", Json::array()}}), ScenarioSduiConditionResult());
    EXPECT_EQ(evaluate(Json{{"requires", "  "}}), ScenarioSduiConditionResult());

    controller.setFormValue(QStringLiteral("name"), "甲");
    const Json node{{"requires", {" form.name ", "", "form.age"}}};
    EXPECT_EQ(evaluate(node),
              (ScenarioSduiConditionResult{
                  false, false, {QStringLiteral("requires: form.name, form.age")}}));
    EXPECT_EQ(evaluate(node, ScenarioSduiRequiredBehavior::disable),
              (ScenarioSduiConditionResult{
                  true, false, {QStringLiteral("requires: form.name, form.age")}}));
    controller.setFormValue(QStringLiteral("age"), 40);
    EXPECT_EQ(evaluate(node), ScenarioSduiConditionResult());
}

TEST_F(RuleEvaluatorTest, ExpressionsByTheirForm) {
    controller.setFormValue(QStringLiteral("zero"), 0);
    controller.setFormValue(QStringLiteral("zeroText"), "0");
    controller.setFormValue(QStringLiteral("age"), 18);
    controller.setFormValue(QStringLiteral("ageReal"), 18.0);
    controller.setFormValue(QStringLiteral("ageText"), "18");
    controller.setFormValue(QStringLiteral("tags"), Json::array({"a", "b", "c"}));
    controller.setUiValue(QStringLiteral("tab"), "b");
    const struct {
        const char* what;
        Json expression;
        bool holds;
    } cases[] = {
        {"false", false, false},
        {"zero", 0, false},
        {"empty map", Json::object(), false},
        {"map without operator", Json{{"colour", "red"}}, true},
        {"empty text", "  ", true},
        {"empty list", Json::array(), true},
        {"exists over the number 0", Json{{"exists", "form.zero"}}, false},
        {"exists over the text 0", Json{{"exists", "form.zeroText"}}, true},
        {"exists over no paths", Json{{"exists", Json::array()}}, true},
        {"empty over no paths", Json{{"empty", Json::array()}}, true},
        {"empty over a missing path", Json{{"empty", "form.missing"}}, true},
        {"equals 18", Json{{"equals", {"form.age", 18}}}, true},
        {"equals 18.0", Json{{"equals", {"form.ageReal", 18}}}, true},
        {"the text 18 is no number", Json{{"equals", {"form.ageText", 18}}}, false},
        {"a map pair with only a path: missing", Json{{"equals", {{"path", "form.none"}}}}, true},
        {"a map pair with only a path: present", Json{{"equals", {{"path", "form.age"}}}}, false},
        {"a map pair", Json{{"equals", {{"key", "ui.tab"}, {"to", "b"}}}}, true},
        {"equals of one element", Json{{"equals", {"form.age"}}}, false},
        {"notEquals of one element", Json{{"notEquals", {"form.age"}}}, true},
        {"not_equals", Json{{"not_equals", {"form.age", 17}}}, true},
        {"lists compare by identity", Json{{"equals", {"form.tags", {"a", "b", "c"}}}}, false},
        {"or over nothing", Json{{"or", Json::array()}}, false},
        {"and over nothing", Json{{"and", Json::array()}}, true},
        {"any of one", Json{{"any", Json{{"exists", "form.age"}}}}, true},
        {"not", Json{{"not", {{"exists", "form.age"}}}}, false},
        {"exists decides before equals", Json{{"equals", {"form.age", 99}}, {"exists", "form.age"}},
         true},
        {"length of a form list", Json{{"equals", {"form.tags.length", 3}}}, true},
        {"first element", Json{{"equals", {"form.tags.0", "a"}}}, true},
        {"index -1", Json{{"exists", "form.tags.-1"}}, false},
        {"index past the end", Json{{"exists", "form.tags.3"}}, false},
        {"ui root reaching the form", Json{{"equals", {"ui.form.age", 18}}}, true},
        {"state root reaching the UI", Json{{"equals", {"state.tab", "b"}}}, true},
        {"bare state roots", Json::array({"state", "ui", "uiState"}), true},
        {"scenario root", Json{{"equals", {"scenario.version", "1.2.0"}}}, true},
        {"unknown root", Json{{"exists", "elsewhere.age"}}, false},
        {"a blank before the first dot", Json{{"equals", {"form .age", 18}}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shows(c.expression), c.holds);
    }
    // The bare state roots hold even without a controller.
    context.runtimeController = nullptr;
    EXPECT_TRUE(shows(Json::array({"state", "ui", "uiState"})));
    EXPECT_FALSE(shows(Json{{"exists", "form.age"}}));
}

TEST_F(RuleEvaluatorTest, NamedRulesWinOverPathsAndLocalRulesOverDocumentRules) {
    controller.setFormValue(QStringLiteral("age"), 40);
    setRules(Json{
        {"adult", {{"exists", "form.age"}}}, {"form.age", false}, {"both", {{"and", "adult"}}}});
    EXPECT_FALSE(shows("form.age")) << "a rule name that is also a path is the rule";
    EXPECT_TRUE(shows("adult"));
    EXPECT_TRUE(shows("both")) << "an and over one rule name";
    const Json local{{"showIf", "adult"}, {"rules", {{"adult", false}}}};
    EXPECT_FALSE(evaluate(local).visible);
    EXPECT_TRUE(shows("adult")) << "the local rule stays with its node";
}

TEST_F(RuleEvaluatorTest, TheDocumentRootAndTheDocumentsOwnRulesComeFromTheDocument) {
    controller.setFormValue(QStringLiteral("age"), 40);
    setRules(Json{{"ready", false}});
    EXPECT_FALSE(shows(Json{{"exists", "document.title"}})) << "no document, nothing to read";
    context.document = std::make_shared<const velmora::ScenarioUiDocument>(
        velmora::ScenarioUiDocument::fromJson(Json{{"kind", "scenarioApp"},
                                                   {"title", "随访"},
                                                   {"screens", {{{"id", "home"}}}},
                                                   {"rules", Json::object()}}));
    EXPECT_TRUE(shows(Json{{"equals", {"document.title", "随访"}}}));
    EXPECT_TRUE(shows(Json{{"equals", {"document.screens.0.id", "home"}}}));
    EXPECT_TRUE(shows(Json{{"equals", {" document .screens.length", 1}}}));
    EXPECT_FALSE(shows("ready")) << "an empty document map leaves the flat UI record's rules";
    context.document =
        std::make_shared<const velmora::ScenarioUiDocument>(velmora::ScenarioUiDocument::fromJson(
            Json{{"kind", "scenarioApp"}, {"rules", {{"ready", {{"exists", "form.age"}}}}}}));
    EXPECT_TRUE(shows("ready")) << "the document's own rules replace the flat UI record's";
    EXPECT_EQ(context.rules(), (Json{{"ready", {{"exists", "form.age"}}}}));
}

TEST_F(RuleEvaluatorTest, ReasonsDescribeTheFailedExpressions) {
    const Json node{{"showIf", {{"equals", {"form.flag", 1}}}},
                    {"enabledIf", {{"exists", "form.a"}, {"empty", "form.b"}}}};
    EXPECT_EQ(evaluate(node).reasons,
              (QList<QString>{QStringLiteral("showIf: equals: [form.flag, 1]"),
                              QStringLiteral("enabledIf: exists, empty")}));
    EXPECT_EQ(ScenarioSduiRuleEvaluator::_describeExpression(Json::array({"a", 2.5, true})),
              QStringLiteral("a, 2.5, true"));
    EXPECT_EQ(ScenarioSduiRuleEvaluator::_describeExpression(18.0), QStringLiteral("18.0"));
}

// Rules that refer back to themselves end, and a cycle counts as not met wherever it is entered.
TEST_F(RuleEvaluatorTest, ACycleOfNamedRulesGivesFalseAndEnds) {
    setRules(Json{{"self", "self"},
                  {"ping", {{"and", {"pong"}}}},
                  {"pong", {{"or", {"ping"}}}},
                  {"guarded", {{"or", {"self", true}}}}});
    for (const char* name : {"self", "ping", "pong"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(shows(name));
    }
    EXPECT_TRUE(shows("guarded")) << "the cut branch is false, the other still counts";
    velmora::ScenarioSduiRuleMemo memo;
    for (const char* name : {"ping", "pong", "ping"}) {
        EXPECT_FALSE(ScenarioSduiRuleEvaluator::evaluate(context, Json{{"showIf", name}},
                                                         ScenarioSduiRequiredBehavior::hide, &memo)
                         .visible)
            << name;
    }
}

// Every branch through a cycle is cut apart, so a chain of doubled references into one would
// take 2^40 steps: past a few cuts every named rule is unmet, alone and with a build's results.
TEST_F(RuleEvaluatorTest, BranchesThroughACycleEndAndAgreeWithTheResultsOfABuild) {
    Json rules = Json{{"r40", {{"or", {"r0", {{"exists", "form.k"}}}}}}};
    for (int i = 0; i < 40; ++i) {
        const std::string next = "r" + std::to_string(i + 1);
        rules["r" + std::to_string(i)] = Json{{"or", {next, next}}};
    }
    rules["entry"] = Json{{"and", {"r20", true}}};
    setRules(rules);
    velmora::ScenarioSduiRuleMemo memo;
    for (const char* name : {"r0", "entry", "r39", "r0"}) {
        SCOPED_TRACE(name);
        const Json node{{"showIf", name}};
        const ScenarioSduiConditionResult alone = evaluate(node);
        EXPECT_FALSE(alone.visible);
        EXPECT_EQ(ScenarioSduiRuleEvaluator::evaluate(context, node,
                                                      ScenarioSduiRequiredBehavior::hide, &memo),
                  alone);
    }
    controller.setFormValue(QStringLiteral("k"), true);
    EXPECT_TRUE(shows("r0")) << "the branch beside the cut still counts";
}

// Shared sub-rules: without the memo of one build each level doubles the work; with it a deep
// chain evaluates once per rule, and the nodes reusing a result still record what it read.
TEST_F(RuleEvaluatorTest, SharedSubRulesAreEvaluatedOncePerBuildAndReplayTheirReads) {
    Json rules = Json{{"r0", {{"exists", "form.k0"}}}, {"r1", {{"exists", "ui.k1"}}}};
    for (int i = 2; i < 60; ++i) {
        const std::string name = "r" + std::to_string(i);
        rules[name] = Json{{"and", {"r" + std::to_string(i - 1), "r" + std::to_string(i - 2)}}};
    }
    setRules(rules);
    controller.setFormValue(QStringLiteral("k0"), true);
    controller.setUiValue(QStringLiteral("k1"), true);
    velmora::ScenarioSduiRuleMemo memo;
    velmora::ScenarioSduiReadLog first, second;
    {
        velmora::ScenarioSduiReadRecording recording(first);
        EXPECT_TRUE(ScenarioSduiRuleEvaluator::evaluate(context, Json{{"showIf", "r59"}},
                                                        ScenarioSduiRequiredBehavior::hide, &memo)
                        .visible);
    }
    {
        velmora::ScenarioSduiReadRecording recording(second);
        EXPECT_TRUE(ScenarioSduiRuleEvaluator::evaluate(context, Json{{"showIf", "r30"}},
                                                        ScenarioSduiRequiredBehavior::hide, &memo)
                        .visible);
    }
    const velmora::ScenarioSduiReadLog expected{{QStringLiteral("k0")}, {QStringLiteral("k1")}};
    EXPECT_EQ(first, expected);
    EXPECT_EQ(second, expected) << "a reused result replays its reads";
    // A new build sees the change.
    controller.setUiValue(QStringLiteral("k1"), false);
    EXPECT_FALSE(shows("r59"));
}

// A list element's rules read its own item even when the nodes of one build share the memo.
TEST_F(RuleEvaluatorTest, TheMemoKeepsTheResultsOfEachListElementApart) {
    setRules(Json{{"done", {{"equals", {"item.state", "done"}}}}});
    velmora::ScenarioSduiRuleMemo memo;
    const Json node{{"showIf", "done"}};
    QList<bool> shown;
    for (const char* state : {"done", "open", "done"}) {
        const ScenarioUiRenderContext element =
            context.copyWith({.item = std::make_shared<const Json>(Json{{"state", state}})});
        shown.append(ScenarioSduiRuleEvaluator::evaluate(element, node,
                                                         ScenarioSduiRequiredBehavior::hide, &memo)
                         .visible);
    }
    EXPECT_EQ(shown, (QList<bool>{true, false, true}));
}

// Kept as documented: a rule over the bind path of a component does not see what the
// component wrote (the value lives under the path's last segment), and two components whose
// binds end in the same segment share one value; an unknown operator fails open.
TEST_F(RuleEvaluatorTest, DocumentedTrapsOfBindPathsAndUnknownOperators) {
    const Json ageField{{"type", "number"}, {"bind", "form.intake.age"}};
    const Json otherAge{{"type", "number"}, {"bind", "form.followUp.age"}};
    const QString key = ScenarioSduiBindings::_resolveComponentStateKey(ageField);
    EXPECT_EQ(key, QStringLiteral("age"));
    ScenarioSduiBindings::_writeComponentValueToRuntime(
        controller, ScenarioSduiBindings::_resolveComponentScope(ageField), key, 40);
    EXPECT_FALSE(shows(Json{{"exists", "form.intake.age"}}));
    EXPECT_TRUE(shows(Json{{"exists", "form.age"}}));
    EXPECT_EQ(ScenarioSduiBindings::_readComponentCurrentValue(
                  context, otherAge, QStringLiteral("form"),
                  ScenarioSduiBindings::_resolveComponentStateKey(otherAge)),
              Json(40));
    EXPECT_TRUE(shows(Json{{"isAdmin", {"form.role", "admin"}}}))
        << "an operator the evaluator does not know is met";
}

TEST(ScenarioSduiBindingsTest, StateKeysScopesAndReadsWithAndWithoutAController) {
    const struct {
        Json node;
        QString key, scope;
    } cases[] = {
        {Json{{"bind", "form.group.name"}, {"id", "x"}}, QStringLiteral("name"),
         QStringLiteral("form")},
        {Json{{"bind", " "}, {"stateKey", "note"}, {"scope", "UI"}}, QStringLiteral("note"),
         QStringLiteral("ui")},
        {Json{{"id", "c1"}, {"scope", " ui"}}, QStringLiteral("c1"), QStringLiteral("form")},
        {Json{{"state", "both"}}, QStringLiteral("value"), QStringLiteral("both")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node.dump());
        EXPECT_EQ(ScenarioSduiBindings::_resolveComponentStateKey(c.node), c.key);
        EXPECT_EQ(ScenarioSduiBindings::_resolveComponentScope(c.node), c.scope);
    }

    velmora::ScenarioRuntimeController controller;
    ScenarioUiRenderContext context;
    context.runtimeController = &controller;
    ScenarioSduiBindings::_writeComponentValueToRuntime(controller, QStringLiteral("both"),
                                                        QStringLiteral("k"), "v");
    EXPECT_EQ(controller.formValue(QStringLiteral("k")), "v");
    EXPECT_EQ(controller.uiValue(QStringLiteral("k")), "v");
    controller.setFormValue(QStringLiteral("k"), Json());
    velmora::ScenarioSduiReadLog reads;
    {
        velmora::ScenarioSduiReadRecording recording(reads);
        EXPECT_EQ(ScenarioSduiBindings::_readComponentCurrentValue(
                      context, Json::object(), QStringLiteral("both"), QStringLiteral("k")),
                  "v")
            << "both reads the UI state when the form holds none";
    }
    EXPECT_EQ(reads, (velmora::ScenarioSduiReadLog{{QStringLiteral("k")}, {QStringLiteral("k")}}));

    // Read-only: the output data answers through the binding, else the key.
    context.runtimeController = nullptr;
    context.data = std::make_shared<const Json>(
        Json{{"intake", {{"age", 40}}}, {"note", "n"}, {"a.b", "dotted"}});
    const Json bound{{"bind", "intake.age"}};
    EXPECT_EQ(ScenarioSduiBindings::_readComponentCurrentValue(
                  context, bound, QStringLiteral("form"), QStringLiteral("age")),
              Json(40));
    EXPECT_EQ(ScenarioSduiBindings::_readComponentCurrentValue(
                  context, Json::object(), QStringLiteral("ui"), QStringLiteral("note")),
              "n");
    EXPECT_EQ(ScenarioSduiBindings::_readComponentCurrentValue(
                  context, Json::object(), QStringLiteral("form"), QStringLiteral("a.b")),
              "dotted")
        << "a key that is no path is an entry of the data map";
}

TEST(ScenarioSduiBindingsTest, RuntimePathsByTheirRoot) {
    velmora::ScenarioRuntimeController controller;
    controller.setFormValue(QStringLiteral("age"), 40);
    controller.setFormValue(QStringLiteral("workflow"), Json{{"step", 2}});
    controller.setUiValue(QStringLiteral("screen"), "home");
    ScenarioUiRenderContext context;
    context.runtimeController = &controller;
    context.data = std::make_shared<const Json>(Json{{"rows", {"x", "y"}}});
    const struct {
        const char* path;
        Json value;
    } cases[] = {
        {"form.age", 40},
        {"formState.age", 40},
        {"ui.screen", "home"},
        {"uiState.screen", "home"},
        {"workflow.step", 2},
        {"state.form.age", 40},
        {"state.ui.screen", "home"},
        {"state.workflow.step", 2},
        {"state.screen", "home"},
        {"data.rows.1", "y"},
        {"data.rows.length", 2},
        {"metadata.anything", Json()},
        {"form .age", 40},
        {"  ", Json()},
        {"form.age.more", Json()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ScenarioSduiBindings::_resolveRuntimePath(context, QString::fromLatin1(c.path)),
                  c.value);
    }
    EXPECT_EQ(ScenarioSduiBindings::_resolveRuntimePath(context, QStringLiteral("state")),
              (Json{{"screen", "home"}}))
        << "the bare state root is the UI state";
    context.runtimeController = nullptr;
    EXPECT_EQ(ScenarioSduiBindings::_resolveRuntimePath(context, QStringLiteral("form.age")),
              Json());
}

}  // namespace
