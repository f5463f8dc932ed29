#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

#include "framework/platform/flow_layout.h"
#include "scenario_widget_queries.h"
#include "support/print_to.h"
#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"

namespace {

using framework::Json;
using scenario_test::labelTexts;
using velmora::ScenarioSduiComponentContext;
using Registry = velmora::ScenarioSduiComponentRegistry;

const QString kProduct = QStringLiteral("productPreview");
const QString kDebug = QStringLiteral("debugPreview");

class PageComponentsTest : public ::testing::Test {
protected:
    QWidget* build(const Json& node, const QString& mode = kProduct, int depth = 0) {
        document = std::make_shared<velmora::ScenarioUiDocument>(
            velmora::ScenarioUiDocument::fromJson(Json{{"kind", "app"}}));
        render.document = document;
        render.previewMode = mode;
        const ScenarioSduiComponentContext context(node, document->componentIndex(), depth,
                                                   QStringLiteral("$.layout"), render);
        host = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(host.get());
        QWidget* built = Registry::buildComponent(host.get(), context);
        layout->addWidget(built);
        layout->addStretch(1);
        host->resize(600, 800);
        host->show();
        layout->activate();
        QCoreApplication::processEvents();
        return built;
    }
    QLabel* label(const QString& text) const {
        for (QLabel* l : host->findChildren<QLabel*>())
            if (l->text() == text) return l;
        return nullptr;
    }
    int top(QWidget* w) const { return w->mapTo(host.get(), QPoint()).y(); }

    velmora::ScenarioUiRenderContext render;
    std::shared_ptr<velmora::ScenarioUiDocument> document;
    std::unique_ptr<QWidget> host;
};

TEST_F(PageComponentsTest, APageShellInTheProductAddsNothingOfItsOwn) {
    QWidget* shell =
        build(Json{{"type", "pageShell"}, {"children", {{{"type", "text"}, {"text", "唯一"}}}}});
    EXPECT_EQ(shell->property("scenarioPath").toString(), "$.layout.children[0]");
    EXPECT_EQ(build(Json{{"type", "page-shell"}, {"id", "p"}})->size(), QSize(0, 0));
    EXPECT_TRUE(labelTexts(build(Json{{"type", "pageShell"},
                                      {"title", "外壳"},
                                      {"children", {{{"type", "text"}, {"text", "唯一"}}}}},
                                 kDebug))
                    .contains("外壳"));
}

TEST_F(PageComponentsTest, AToolbarLaysItsButtonsAndTextsInOneRow) {
    const Json toolbar{{"type", "toolbar"},
                       {"title", "工具"},
                       {"children",
                        {{{"type", "button"}, {"label", "一"}},
                         {{"type", "button"}, {"label", "二"}},
                         {{"type", "text"}, {"text", "说明"}}}}};
    QWidget* product = build(toolbar);
    // The toolbar is its one row, found by its path.
    EXPECT_EQ(host->findChild<QWidget*>("$.layout"), product);
    EXPECT_NE(dynamic_cast<framework::FlowLayout*>(product->layout()), nullptr);
    EXPECT_EQ(product->findChildren<QAbstractButton*>().size(), 2);
    EXPECT_FALSE(labelTexts(product).contains("工具"));
    QWidget* debug = build(toolbar, kDebug);
    EXPECT_TRUE(labelTexts(debug).contains("工具"));
    EXPECT_EQ(debug->findChildren<QWidget*>("scenarioFlowRow").size(), 1);
}

TEST_F(PageComponentsTest, PanelRegionsAreGappedOnlyAfterFieldsOrChildren) {
    const struct {
        Json node;
        int gap;
    } cases[] = {
        {Json{{"type", "panel"}, {"regions", {{"a", "甲区"}, {"b", "乙区"}}}}, 0},
        {Json{{"type", "panel"},
              {"fields", {{{"key", "k"}}}},
              {"regions", {{"a", "甲区"}, {"b", "乙区"}}}},
         12},
    };
    for (const auto& c : cases) {
        build(c.node);
        QLabel* first = label("甲区");
        QLabel* second = label("乙区");
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(top(second) - (top(first) + first->height()), c.gap);
    }
}

TEST_F(PageComponentsTest, RegionsAndScreensShowTheirContent) {
    build(Json{{"type", "region"}, {"content", "内容"}});
    EXPECT_TRUE(labelTexts(host.get()).contains("内容"));
    for (const QString& mode : {kProduct, kDebug}) {
        const QStringList texts = labelTexts(
            build(Json{{"type", "screen"}, {"regions", {{"", "无名"}, {"main", "有名"}}}}, mode));
        EXPECT_FALSE(texts.contains("无名"));
        EXPECT_TRUE(texts.contains("有名")) << texts.join(u'|').toStdString();
    }
}

TEST_F(PageComponentsTest, ANestedSectionTakesThreeQuartersOfTheSectionSpace) {
    const Json section{{"type", "section"}, {"title", "节"}, {"value", "正文"}};
    EXPECT_EQ(build(section, kProduct, 0)->layout()->contentsMargins().top(), 0);
    EXPECT_EQ(build(section, kProduct, 1)->layout()->contentsMargins().top(), 9);
    QWidget* compact = nullptr;
    auto spec = std::make_shared<velmora::ScenarioUiSpec>();
    spec->style.density = QStringLiteral("compact");
    render.spec = spec;
    compact = build(section, kProduct, 1);
    // 7.5 drawn on whole pixels.
    EXPECT_EQ(compact->layout()->contentsMargins().top(), 8);
}

}  // namespace
