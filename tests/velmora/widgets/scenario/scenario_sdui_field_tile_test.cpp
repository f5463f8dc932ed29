#include "velmora/widgets/scenario/scenario_sdui_field_tile.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "framework/core/json/json_text_form.h"
#include "support/print_to.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/widgets/scenario/scenario_sdui_component_context.h"

namespace {

using framework::Json;
using velmora::ScenarioSduiComponentContext;
using velmora::ScenarioSduiFieldTile;
using velmora::ScenarioUiFieldSpec;

class FieldTileTest : public ::testing::Test {
protected:
    void SetUp() override {
        render.data = std::make_shared<const Json>(
            Json{{"age", 61}, {"patient", {{"name", "周"}}}, {"tags", {"a", "b"}}});
        controller.setFormValue(QStringLiteral("age"), 62);
        controller.setUiValue(QStringLiteral("note"), "随访");
    }

    QString shown(const Json& field, bool withController) {
        render.runtimeController = withController ? &controller : nullptr;
        const ScenarioSduiComponentContext context(Json::object(), index, 0, "$.layout", render);
        std::unique_ptr<ScenarioSduiFieldTile> tile(
            ScenarioSduiFieldTile::create(ScenarioUiFieldSpec::fromJson(field), context, nullptr));
        if (!tile) return QStringLiteral("<hidden>");
        QStringList parts{tile->findChild<QLabel*>("fieldLabel")->text()};
        for (auto* chip : tile->findChildren<QLabel*>("scenarioChip")) parts << chip->text();
        parts << tile->findChild<QLabel*>("fieldValue")->text();
        return parts.join(" | ");
    }

    velmora::ScenarioRuntimeController controller;
    velmora::ScenarioUiRenderContext render;
    ScenarioSduiComponentContext::ComponentIndex index;
};

TEST_F(FieldTileTest, ShowsLabelChipAndTheBoundValueOrItsPlaceholder) {
    const struct {
        Json field;
        bool withController;
        QString shown;
    } cases[] = {
        {Json{{"key", "age"}, {"label", "年龄"}, {"required", true}}, true, "年龄 | required | 62"},
        {Json{{"key", "age"}, {"label", "年龄"}}, false, "年龄 | 61"},
        {Json{{"key", "note"}, {"metadata", {{"scope", "UI"}}}}, true, "note | 随访"},
        // The form state has no "note": the output data is read next, and has none either.
        {Json{{"key", "note"}, {"placeholder", "请填写"}}, true, "note | 请填写"},
        {Json{{"key", "name"}, {"valuePath", " patient.name "}}, true, "name | 周"},
        {Json{{"key", "gone"}}, false, "gone | 未提供"},
        {Json{{"key", "tags"}}, false, "tags | [\n  \"a\",\n  \"b\"\n]"},
        {Json{{"key", "age"}, {"showIf", "form.missing"}}, true, "<hidden>"},
        // Unmet requirements of a field disable it but leave it shown.
        {Json{{"key", "age"}, {"requires", {"form.missing"}}}, true, "age | 62"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(framework::json::dump(c.field).toStdString());
        EXPECT_EQ(shown(c.field, c.withController).toStdString(), c.shown.toStdString());
    }
}

}  // namespace
