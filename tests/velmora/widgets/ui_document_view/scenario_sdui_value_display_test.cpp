#include <gtest/gtest.h>

#include "framework/core/json/json_text_form.h"
#include "support/print_to.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_bindings.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_context.h"

namespace {

using framework::Json;
using velmora::ScenarioSduiBindings;
using velmora::ScenarioSduiComponentContext;
using velmora::ScenarioSduiReadLog;
using velmora::ScenarioSduiReadRecording;

// A live controller, output data and an indexed component, as a text component sees them.
class ValueDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        document =
            std::make_shared<velmora::ScenarioUiDocument>(velmora::ScenarioUiDocument::fromJson(
                Json{{"kind", "app"},
                     {"components", {{{"id", "badge"}, {"type", "text"}, {"text", "新"}}}}}));
        render.document = document;
        render.runtimeController = &controller;
        render.data = std::make_shared<const Json>(Json{{"score", 12}});
        controller.setFormValue(QStringLiteral("name"), "李");
        controller.setFormValue(QStringLiteral("value"), "默认");
        controller.setUiValue(QStringLiteral("tab"), "b");
    }

    ScenarioSduiComponentContext context(std::shared_ptr<const Json> item = {}) const {
        ScenarioSduiComponentContext root(Json::object(), document->componentIndex(), 0,
                                          QStringLiteral("$.layout"), render);
        return item ? root.child(Json::object(), QStringLiteral("$.layout.children[0]"), item)
                    : root;
    }

    velmora::ScenarioRuntimeController controller;
    velmora::ScenarioUiRenderContext render;
    std::shared_ptr<const velmora::ScenarioUiDocument> document;
};

TEST_F(ValueDisplayTest, DisplayTextFollowsSourcesPathsAndReferences) {
    const auto row = context(std::make_shared<const Json>(Json{{"label", "甲"}}));
    const struct {
        Json node;
        QString text;
    } cases[] = {
        {Json{{"source", "form.name"}, {"text", "ignored"}}, "李"},
        {Json{{"text", " 你好 "}}, "你好"},
        {Json{{"text", "metadata.anything"}}, "metadata.anything"},
        {Json{{"value", "data.score"}}, "12"},
        {Json{{"content", " ui.tab"}}, "b"},
        {Json{{"preview", "item.label"}}, "甲"},
        // A path to nothing falls back to the node's own state value ("value").
        {Json{{"preview", "item.missing"}}, "默认"},
        // A state path to nothing is still a text, shown as written.
        {Json{{"bind", "form.missing"}, {"text", "not reached"}}, "form.missing"},
        {Json::object(), "默认"},
        {Json{{"text", 3}}, "3"},
        {Json{{"data", {1, 2}}}, "[\n  1,\n  2\n]"},
        {Json{{"source", "badge"}},
         "{\n  \"id\": \"badge\",\n  \"type\": \"text\",\n  \"text\": \"新\"\n}"},
        {Json{{"text", "  "}}, "  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(framework::json::dump(c.node).toStdString());
        EXPECT_EQ(ScenarioSduiBindings::_componentDisplayText(row, c.node).toStdString(),
                  c.text.toStdString());
    }
}

TEST_F(ValueDisplayTest, WithoutControllerValuesComeFromTheOutputData) {
    render.runtimeController = nullptr;
    const auto readOnly = context();
    EXPECT_EQ(ScenarioSduiBindings::_componentDisplayText(readOnly, Json{{"source", "form.name"}}),
              "form.name");
    EXPECT_EQ(ScenarioSduiBindings::_componentPreviewSource(readOnly, Json{{"key", "score"}}),
              Json(12));
}

TEST_F(ValueDisplayTest, LiteralTextsReadNoStateWhileStatePathsRecordTheirKey) {
    const auto root = context();
    const struct {
        Json raw;
        ScenarioSduiReadLog reads;
    } cases[] = {
        {Json("随访概览"), {}},
        {Json("第 2 步. 完成"), {}},
        {Json("form.name"), {.formKeys = {QStringLiteral("name")}}},
        {Json("ui.tab"), {.uiKeys = {QStringLiteral("tab")}}},
        {Json(" form .name"), {.wholeState = true}},
    };
    for (const auto& c : cases) {
        ScenarioSduiReadLog log;
        {
            ScenarioSduiReadRecording recording(log);
            ScenarioSduiBindings::_resolveComponentValue(root, c.raw);
        }
        EXPECT_EQ(log, c.reads) << framework::json::dump(c.raw).toStdString();
    }
    EXPECT_EQ(ScenarioSduiBindings::_resolveComponentValue(root, Json(" form .name")), Json("李"));
}

TEST_F(ValueDisplayTest, CheckboxTogglesKeepTheSelectionOrderAndWriteTexts) {
    auto selected = ScenarioSduiBindings::_toggleCheckboxOption(controller, "both", "symptoms", {},
                                                                "头痛", true);
    selected = ScenarioSduiBindings::_toggleCheckboxOption(controller, "both", "symptoms", selected,
                                                           "发热", true);
    selected = ScenarioSduiBindings::_toggleCheckboxOption(controller, "both", "symptoms", selected,
                                                           "头痛", true);
    EXPECT_EQ(selected, (QList<QString>{"头痛", "发热"}));
    EXPECT_EQ(controller.uiValue("symptoms"), (Json{"头痛", "发热"}));
    selected = ScenarioSduiBindings::_toggleCheckboxOption(controller, "form", "symptoms", selected,
                                                           "头痛", false);
    EXPECT_EQ(controller.formValue("symptoms"), (Json{"发热"}));
    EXPECT_EQ(controller.uiValue("symptoms"), (Json{"头痛", "发热"}))
        << "a form write leaves the UI";
    selected = ScenarioSduiBindings::_toggleCheckboxOption(controller, "form", "symptoms", selected,
                                                           "发热", false);
    EXPECT_EQ(controller.formValue("symptoms"), Json::array());
}

TEST(ScenarioSduiJsonEncodeTest, IndentsAndFallsBackToTheTextForm) {
    EXPECT_EQ(ScenarioSduiBindings::_jsonEncode(Json{{"a", {true, nullptr}}}),
              "{\n  \"a\": [\n    true,\n    null\n  ]\n}");
    const Json broken = Json{{"t", std::string("\xff\xfe")}};
    EXPECT_EQ(ScenarioSduiBindings::_jsonEncode(broken), framework::json::textForm(broken));
}

}  // namespace
