#include <gtest/gtest.h>

#include <QLabel>
#include <QVBoxLayout>

#include "framework/core/json/json_text_form.h"
#include "scenario_widget_queries.h"
#include "support/log_capture.h"
#include "support/print_to.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_action_button.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"

namespace {

using framework::Json;
using scenario_test::labelTexts;
using velmora::ScenarioSduiComponentContext;
using Registry = velmora::ScenarioSduiComponentRegistry;

class SemanticComponentsTest : public ::testing::Test {
protected:
    ScenarioSduiComponentContext context(const Json& node, const QString& mode,
                                         std::shared_ptr<const Json> item = {}) {
        document = std::make_shared<velmora::ScenarioUiDocument>(
            velmora::ScenarioUiDocument::fromJson(Json{{"kind", "app"}}));
        render.document = document;
        render.previewMode = mode;
        render.item = std::move(item);
        return ScenarioSduiComponentContext(node, document->componentIndex(), 0,
                                            QStringLiteral("$.layout"), render);
    }
    QWidget* build(const Json& node, const QString& mode = QStringLiteral("productPreview"),
                   std::shared_ptr<const Json> item = {}) {
        host = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(host.get());
        QWidget* built = Registry::buildComponent(host.get(), context(node, mode, std::move(item)));
        layout->addWidget(built);
        host->resize(600, 600);
        host->show();
        return built;
    }
    // Each view's object name; gaps with their height.
    static QStringList shape(const QList<QWidget*>& views) {
        QStringList names;
        for (QWidget* view : views) {
            names << (view->objectName() == u"scenarioGap"
                          ? QStringLiteral("gap %1").arg(view->height())
                          : view->objectName());
        }
        return names;
    }

    velmora::ScenarioUiRenderContext render;
    std::shared_ptr<velmora::ScenarioUiDocument> document;
    std::unique_ptr<QWidget> host;
    QWidget parent;
};

TEST_F(SemanticComponentsTest, TheFlowGathersInlineItemsAndActionsIntoRows) {
    const Json node{{"type", "toolbar"},
                    {"children",
                     {{{"type", "button"}, {"label", "一"}},
                      {{"type", "Button"}, {"label", "二"}},
                      {{"type", "section"}, {"id", "s"}, {"title", "节"}},
                      {{"type", "text"}, {"text", "字"}}}},
                    {"actions", {{{"label", "动作"}}}}};
    const QList<QWidget*> views =
        Registry::_semanticFlowWidgets(&parent, context(node, QStringLiteral("productPreview")));
    const QStringList names = shape(views);
    ASSERT_EQ(names.size(), 5) << names.join(u'|').toStdString();
    EXPECT_EQ(names[0], "scenarioFlowRow");
    EXPECT_EQ(names[1], "gap 8");
    EXPECT_EQ(names[3], "gap 8");
    EXPECT_EQ(names[4], "scenarioFlowRow");
    EXPECT_EQ(views[0]->findChildren<QAbstractButton*>().size(), 2);
    EXPECT_TRUE(labelTexts(views[4]).contains("字"));
    EXPECT_EQ(views[4]->findChildren<velmora::ScenarioSduiActionButton*>().size(), 1);
}

TEST_F(SemanticComponentsTest, TheBodyGapsRegionsAfterContent) {
    const Json node{
        {"type", "section"}, {"value", "正文"}, {"regions", {{"a", "甲"}, {"b", "乙"}}}};
    const QStringList names = shape(
        Registry::_semanticBodyWidgets(&parent, context(node, QStringLiteral("productPreview"))));
    ASSERT_EQ(names.size(), 6) << names.join(u'|').toStdString();
    EXPECT_EQ(names.mid(1, 2), (QStringList{"gap 12", "gap 8"}));
    EXPECT_EQ(names[4], "gap 8");
}

TEST_F(SemanticComponentsTest, AContainerDropsStructuralTitlesOnlyInTheProduct) {
    const Json node{{"type", "surface"}};
    const Registry::SemanticContainer look{.icon = QStringLiteral("layers"),
                                           .title = QStringLiteral("layout.body")};
    QWidget* product =
        Registry::_buildSemanticContainer(&parent, context(node, QStringLiteral("productPreview")),
                                          QColor(Qt::white), {}, {}, 12, look);
    EXPECT_EQ(product->size(), QSize(0, 0));
    EXPECT_TRUE(labelTexts(product).isEmpty());
    QWidget* debug =
        Registry::_buildSemanticContainer(&parent, context(node, QStringLiteral("debugPreview")),
                                          QColor(Qt::white), {}, {}, 12, look);
    EXPECT_TRUE(labelTexts(debug).contains("layout.body"));
    for (const char* label : {"layout.x", "$.a", "a.body", "x.actions"})
        EXPECT_TRUE(Registry::_isStructuralPreviewLabel(label)) << label;
    EXPECT_FALSE(Registry::_isStructuralPreviewLabel("概览"));
}

TEST_F(SemanticComponentsTest, ListItemsFindTheirIconsAndTitles) {
    const struct {
        Json node;
        std::shared_ptr<const Json> item;
        QString icon;
        QString title;
    } cases[] = {
        {Json{{"type", "listItem"}, {"title", "保存"}, {"icon", "Save"}}, {}, "save", "保存"},
        {Json{{"type", "list-item"}, {"icon", {{"type", "markdown"}}}},
         {},
         "article_outlined",
         "项目"},
        {Json{{"type", "listItem"}, {"icon", 5}}, std::make_shared<const Json>(Json{{"name", "A"}}),
         "drag_indicator", "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(framework::json::dump(c.node).toStdString());
        QWidget* built = build(c.node, QStringLiteral("productPreview"), c.item);
        QWidget* icon = built->findChild<QWidget*>("scenarioSemanticIcon");
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->property("scenarioIcon").toString(), c.icon);
        EXPECT_EQ(built->findChild<QLabel*>("scenarioListItemTitle")->text(), c.title);
    }
}

TEST_F(SemanticComponentsTest, SpacersDividersAndTheBadgeBuildAsTabled) {
    EXPECT_EQ(build(Json{{"type", "gap"}, {"size", "24"}, {"axis", "X"}})->size(), QSize(24, 0));
    EXPECT_EQ(build(Json{{"type", "spacer"}, {"size", "abc"}})->size(), QSize(0, 12));
    EXPECT_EQ(build(Json{{"type", "divider"}})->height(), 16);
    EXPECT_EQ(build(Json{{"type", "hr"}, {"height", 4}})->height(), 4);
    EXPECT_EQ(build(Json{{"type", "v-divider"}, {"width", "10"}})->width(), 10);
}

// A type without a builder: the workbench names it and shows its JSON; a product view tells the
// user in a sentence and keeps the type and JSON in the log.
TEST_F(SemanticComponentsTest, AnUnknownTypeIsDetailedInTheWorkbenchAndASentenceInProductViews) {
    const struct {
        const char* mode;
        QStringList shown;
        QStringList hidden;
        bool logged;
    } cases[] = {
        {"debugPreview", {"Unknown component: badge", "B"}, {"此处内容暂不支持显示。"}, false},
        {"productPreview", {"此处内容暂不支持显示。"}, {"Unknown component: badge", "B"}, true},
        {"runtimeRun", {"此处内容暂不支持显示。"}, {"Unknown component: badge"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        testing_support::LogCapture log;
        const QStringList texts =
            labelTexts(build(Json{{"type", "badge"}, {"title", "B"}}, QString::fromUtf8(c.mode)));
        for (const QString& text : c.shown) EXPECT_TRUE(texts.contains(text)) << text.toStdString();
        for (const QString& text : c.hidden)
            EXPECT_FALSE(texts.join(u'|').contains(text)) << text.toStdString();
        EXPECT_EQ(log.contains(QStringLiteral("Unknown component: badge at $.layout: {")),
                  c.logged);
    }
}

}  // namespace
