#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>

#include "framework/theme/app_theme.h"
#include "support/print_to.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_card.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_ui_style_tokens.h"
#include "widgets/markdown/drisk_markdown.h"

namespace {

using framework::Json;
using velmora::ScenarioSduiCard;
using velmora::ScenarioSduiComponentContext;
using Registry = velmora::ScenarioSduiComponentRegistry;

QStringList contentTexts(const QWidget* root) {
    QStringList texts;
    for (const QLabel* label : root->findChildren<QLabel*>()) texts << label->text();
    return texts;
}

class ContentComponentsTest : public ::testing::Test {
protected:
    ContentComponentsTest() {
        document = std::make_shared<velmora::ScenarioUiDocument>(
            velmora::ScenarioUiDocument::fromJson(Json{
                {"kind", "app"},
                {"components", {{{"id", "row"}, {"type", "text"}, {"source", "item.name"}}}}}));
        render.document = document;
        render.previewMode = QStringLiteral("productPreview");
    }
    QWidget* build(const Json& node) {
        const ScenarioSduiComponentContext context(node, document->componentIndex(), 0,
                                                   QStringLiteral("$.layout"), render);
        return Registry::buildComponent(&host, context);
    }

    QWidget host;
    velmora::ScenarioUiRenderContext render;
    std::shared_ptr<velmora::ScenarioUiDocument> document;
};

TEST_F(ContentComponentsTest, AlertSeverityMatchesSubstringsAndPicksItsColours) {
    const struct {
        Json node;
        QString severity;
    } cases[] = {{Json{{"level", "Warning"}}, "warning"},
                 {Json{{"status", "token refreshed"}}, "success"},
                 {Json::object(), "info"},
                 {Json{{"severity", "danger"}}, "error"},
                 {Json{{"tone", "  ERROR  "}}, "error"}};
    for (const auto& c : cases) EXPECT_EQ(Registry::_alertSeverity(c.node), c.severity);
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    EXPECT_EQ(velmora::ScenarioUiStyleTokens::statusForegroundForSeverity(scheme, "danger"),
              scheme.error);
    EXPECT_EQ(Registry::_alertColors(scheme, "info", {}).foreground, scheme.secondary);

    // The workbench view fills with the palette's surface and casts no shadow.
    render.previewMode = QStringLiteral("debugPreview");
    auto* debugCard =
        build(Json{{"type", "alert"}, {"severity", "danger"}})->findChild<ScenarioSduiCard*>();
    const auto palette = Registry::_alertColors(scheme, "error", {});
    EXPECT_EQ(debugCard->look().background, palette.surface);
    EXPECT_TRUE(debugCard->look().shadows.isEmpty());
    render.previewMode = QStringLiteral("runtimeRun");
    auto* runCard =
        build(Json{{"type", "clinical.riskAlert"}, {"severity", "danger"}, {"text", "注意"}})
            ->findChild<ScenarioSduiCard*>();
    EXPECT_FALSE(runCard->look().shadows.isEmpty());
    EXPECT_EQ(runCard->look().background,
              velmora::ScenarioUiStyleTokens::tinted(palette.border, 0.03, scheme.surface));
}

TEST_F(ContentComponentsTest, PreviewPicksMonospaceMarkdownEmptyOrList) {
    const auto preview = [&](const Json& value) {
        return build(Json{{"type", "preview"}, {"title", "预览"}, {"source", value}});
    };
    EXPECT_NE(preview("第一行\n第二行")->findChild<QLabel*>("scenarioMonospace"), nullptr);
    EXPECT_NE(preview("  [1, 2]")->findChild<QLabel*>("scenarioMonospace"), nullptr);
    QWidget* markdown = preview("**重点**");
    EXPECT_EQ(markdown->findChild<QLabel*>("scenarioMonospace"), nullptr);
    EXPECT_NE(markdown->findChild<widgets::DriskMarkdown*>(), nullptr);
    EXPECT_TRUE(contentTexts(preview(3)).contains("预览: 3"));
    QWidget* list = preview(Json::array({"甲", "乙"}));
    EXPECT_NE(list->findChild<QWidget*>("scenarioList"), nullptr);
    EXPECT_TRUE(contentTexts(list).contains("预览"));
    EXPECT_TRUE(contentTexts(list).contains("乙"));
}

TEST_F(ContentComponentsTest, ListItemsComeFromPathsMapsComponentsAndTemplates) {
    EXPECT_TRUE(contentTexts(build(Json{{"type", "list"}, {"items", "data.nothing"}}))
                    .contains("data.nothing"));
    const QStringList map = contentTexts(
        build(Json{{"type", "list"}, {"items", {{"title", "标题"}, {"description", "细节"}}}}));
    EXPECT_TRUE(map.contains("标题") && map.contains("细节"));
    EXPECT_TRUE(
        contentTexts(build(Json{{"type", "list"},
                                {"items", {{"type", "text"}, {"id", "t"}, {"text", "组件"}}}}))
            .contains("组件"));
    const QStringList templated =
        contentTexts(build(Json{{"type", "search.resultList"},
                                {"itemTemplate", "row"},
                                {"items", {{{"name", "一号"}}, {{"name", "二号"}}}}}));
    EXPECT_TRUE(templated.contains("一号") && templated.contains("二号"));
    EXPECT_TRUE(contentTexts(build(Json{{"type", "list"}})).contains("暂无列表项。"));
}

TEST_F(ContentComponentsTest, ProgressReadsRatiosPercentagesAndCounts) {
    const struct {
        Json node;
        std::optional<double> value;
        std::optional<QString> label;
    } cases[] = {
        {Json{{"progress", 0.5}}, 0.5, "50%"},
        {Json{{"progress", 45.5}}, 0.455, "45.5%"},
        {Json{{"progress", 150}}, 1.0, "100%"},
        {Json{{"progress", "x"}}, std::nullopt, std::nullopt},
        // The label counts; the bar reads "current" alone, as a percentage.
        {Json{{"current", 3}, {"total", 10}}, 0.03, "3 / 10"},
        {Json{{"value", 0.07}}, 0.07, "7.0%"},
    };
    for (const auto& c : cases) {
        Json node = c.node;
        node["type"] = "progress";
        QWidget* view = build(node);
        auto* bar = view->findChild<QProgressBar*>();
        ASSERT_NE(bar, nullptr);
        if (c.value) {
            EXPECT_NEAR(bar->value() / 1000.0, *c.value, 0.001) << c.node.dump();
        } else {
            EXPECT_EQ(bar->maximum(), 0) << "runs without a value";
        }
        auto* label = view->findChild<QLabel*>("scenarioProgressLabel");
        EXPECT_EQ(label ? std::optional<QString>(label->text()) : std::nullopt, c.label)
            << c.node.dump();
    }
}

TEST_F(ContentComponentsTest, ChecklistTicksOnlyOnTrueAndTagsFollowTheirVariant) {
    QWidget* checklist = build(Json{
        {"type", "checklist"},
        {"items", {{{"text", "文本真"}, {"done", "true"}}, {{"text", "布尔真"}, {"done", true}}}}});
    EXPECT_EQ(checklist->findChildren<QWidget*>("scenarioChecklistTicked").size(), 1);
    EXPECT_EQ(checklist->findChildren<QWidget*>("scenarioChecklistOpen").size(), 1);
    QWidget* tags =
        build(Json{{"type", "tagList"}, {"variant", " Outline "}, {"items", {"甲", ""}}});
    const QList<ScenarioSduiCard*> chips = tags->findChildren<ScenarioSduiCard*>("scenarioTag");
    ASSERT_EQ(chips.size(), 2);
    EXPECT_EQ(chips[0]->look().background, framework::AppTheme::tokens().scheme.surface);
    EXPECT_TRUE(chips[0]->look().border.isValid());
    EXPECT_TRUE(contentTexts(tags).contains("空项"));
}

}  // namespace
