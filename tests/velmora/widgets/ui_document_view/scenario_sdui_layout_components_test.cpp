#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include "support/print_to.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_document_view.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_grid_layout.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_tabs_view.h"

namespace {

using framework::Json;
using velmora::ScenarioSduiComponentContext;
using Registry = velmora::ScenarioSduiComponentRegistry;

Json texts(int count) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back({{"type", "text"}, {"text", "格 " + std::to_string(i)}});
    return list;
}

class LayoutComponentsTest : public ::testing::Test {
protected:
    // The node built alone, in a host of the given width.
    QWidget* build(const Json& node, int width = 1000) {
        document = std::make_shared<velmora::ScenarioUiDocument>(
            velmora::ScenarioUiDocument::fromJson(Json{{"kind", "app"}}));
        render.document = document;
        render.previewMode = QStringLiteral("productPreview");
        const ScenarioSduiComponentContext context(node, document->componentIndex(), 0,
                                                   QStringLiteral("$.layout"), render);
        auto* host = new QWidget;
        hosts.emplace_back(host);
        auto* layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        QWidget* built = Registry::buildComponent(host, context);
        layout->addWidget(built);
        layout->addStretch(1);
        host->resize(width, 900);
        host->show();
        layout->activate();
        QCoreApplication::processEvents();
        return built;
    }

    velmora::ScenarioUiRenderContext render;
    std::shared_ptr<velmora::ScenarioUiDocument> document;
    std::vector<std::unique_ptr<QWidget>> hosts;
};

TEST(LayoutReadersTest, NumbersAndIntegerListsReadForgivingly) {
    const struct {
        Json value;
        std::optional<double> number;
    } cases[] = {{Json(2), 2.0},
                 {Json(2.5), 2.5},
                 {Json(" 3.5 "), 3.5},
                 {Json("12px"), std::nullopt},
                 {Json(true), std::nullopt},
                 {Json(), std::nullopt},
                 {Json("inf"), std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(Registry::_asDouble(c.value), c.number) << c.value.dump();
    EXPECT_EQ(Registry::_asIntList(Json::array({"2", 0, "x", 3.9})), (QList<qint64>{2, 0, 1, 3}));
    EXPECT_TRUE(Registry::_asIntList(Json("1,2")).isEmpty());
    EXPECT_EQ(Registry::_scrollAxis(QStringLiteral(" X ")), Qt::Horizontal);
    EXPECT_EQ(Registry::_scrollAxis(QStringLiteral("row")), Qt::Vertical);
}

TEST_F(LayoutComponentsTest, GridColumnsFollowTheWidthWithinOneToSix) {
    EXPECT_EQ(velmora::ScenarioSduiGridLayout::columnsFor(1000, 220), 4);
    EXPECT_EQ(velmora::ScenarioSduiGridLayout::columnsFor(150, 220), 1);
    EXPECT_EQ(velmora::ScenarioSduiGridLayout::columnsFor(5000, 220), 6);
    // Zero and negative bounds read as the defaults: 220 wide, square tiles.
    QWidget* grid = build(Json{{"type", "grid"},
                               {"children", texts(5)},
                               {"minTileWidth", 0},
                               {"childAspectRatio", -1},
                               {"spacing", 10}},
                          1000);
    const QList<QWidget*> tiles = grid->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(tiles.size(), 5);
    const int tile = (1000 - 3 * 10) / 4;
    EXPECT_NEAR(tiles[0]->width(), tile, 1);
    EXPECT_NEAR(tiles[0]->height(), tile, 1);
    EXPECT_NEAR(tiles[4]->y(), tile + 10, 1) << "the fifth tile opens the second row";
    EXPECT_NEAR(grid->height(), 2 * tile + 10, 2);
    EXPECT_EQ(build(Json{{"type", "grid"}, {"children", {"a", "b"}}})->size(), QSize(0, 0));
}

TEST_F(LayoutComponentsTest, SplitCollapsesBelowItsWidthAndWeighsPanes) {
    const auto stretches = [](QWidget* split) {
        auto* box = static_cast<QBoxLayout*>(split->layout());
        QList<int> values;
        for (int i = 0; i < box->count(); ++i) values << box->stretch(i);
        return std::pair{box->direction(), values};
    };
    const Json two{{"type", "split"}, {"children", texts(2)}};
    EXPECT_EQ(stretches(build(two, 900)).first, QBoxLayout::LeftToRight);
    EXPECT_EQ(stretches(build(two, 800)).first, QBoxLayout::TopToBottom);
    const Json three{{"type", "split"},
                     {"direction", "column"},
                     {"ratios", {"2", 0, "x"}},
                     {"children", texts(3)}};
    EXPECT_EQ(stretches(build(three, 1100)).first, QBoxLayout::TopToBottom);
    EXPECT_EQ(stretches(build(three, 1200)),
              (std::pair{QBoxLayout::LeftToRight, QList<int>{2, 1, 1}}));
    EXPECT_EQ(
        stretches(build(Json{{"type", "split"}, {"axis", "vertical"}, {"children", texts(2)}}, 500))
            .first,
        QBoxLayout::TopToBottom);
}

TEST_F(LayoutComponentsTest, TabItemsReadLabelsValuesAndContents) {
    const QList<Registry::TabItem> items = Registry::_readTabItems(
        Json{{"items", {"A", {{"label", "B"}, {"screenId", "s2"}}, {{"value", "只有值"}}}}});
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].label, "Tab 1");
    EXPECT_EQ(items[0].value, std::nullopt);
    EXPECT_EQ(items[0].content, Json("A"));
    EXPECT_EQ(items[1].label, "B");
    EXPECT_EQ(items[1].value, "s2");
    EXPECT_EQ(items[2].value, "只有值");
    EXPECT_EQ(items[2].content, Json("只有值"));
}

TEST_F(LayoutComponentsTest, TabsWriteTheChosenTabAndTheRebuildKeepsIt) {
    velmora::ScenarioRuntimeController controller;
    render.runtimeController = &controller;
    render.previewMode = QStringLiteral("productPreview");
    render.document =
        std::make_shared<velmora::ScenarioUiDocument>(velmora::ScenarioUiDocument::fromJson(
            Json{{"kind", "app"},
                 {"layout",
                  {{"type", "panel"},
                   {"children",
                    {{{"type", "tabs"},
                      {"scope", "ui"},
                      {"stateKey", "tab"},
                      {"items",
                       {{{"label", "一"}, {"value", "one"}, {"content", "第一页"}},
                        {{"label", "二"}, {"value", "two"}, {"content", "第二页"}}}}}}}}}}));
    velmora::ScenarioSduiDocumentView view(render);
    view.resize(800, 600);
    view.show();
    QAbstractButton* second = nullptr;
    for (QAbstractButton* b : view.findChildren<QAbstractButton*>())
        if (b->text() == u"二") second = b;
    ASSERT_NE(second, nullptr);
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_EQ(controller.uiValue(QStringLiteral("tab")), "two");
    view.applyPendingChanges();
    auto* tabs = view.findChild<velmora::ScenarioSduiTabsView*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->selectedIndex(), 1);
}

TEST_F(LayoutComponentsTest, RowsColumnsAndScrollAreasHoldTheirItems) {
    QWidget* row = build(Json{{"type", "horizontal"}, {"children", texts(3)}});
    auto* rowScroll = row->findChild<QScrollArea*>();
    ASSERT_NE(rowScroll, nullptr);
    EXPECT_EQ(rowScroll->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(row->findChildren<QLabel*>().size(), 3);
    QWidget* column = build(Json{{"type", "vertical"}, {"content", "只有内容"}});
    EXPECT_EQ(column->findChild<QScrollArea*>(), nullptr);
    EXPECT_EQ(column->findChild<QLabel*>()->text(), "只有内容");
    QWidget* scroll = build(Json{{"type", "scrollArea"}, {"axis", "row"}, {"children", texts(2)}});
    EXPECT_EQ(scroll->findChild<QScrollArea*>()->horizontalScrollBarPolicy(),
              Qt::ScrollBarAlwaysOff)
        << "a row axis scrolls vertically";
    EXPECT_EQ(build(Json{{"type", "scroll_area"}})->size(), QSize(0, 0));
}

TEST_F(LayoutComponentsTest, StackPlacesLayersByPositionAndAlignment) {
    const Json text{{"type", "text"}, {"text", "层"}};
    Json sized = text, filled = text, placed = text, cornered = text;
    sized["width"] = 100;
    filled["position"] = {{"fill", true}};
    placed["left"] = 5;
    placed["top"] = "7";
    cornered["alignment"] = "Bottom-Right";
    for (const char* fit : {"expand", "loose"}) {
        QWidget* stack = build(Json{{"type", "stack"},
                                    {"fit", fit},
                                    {"children", {text, sized, filled, placed, cornered}}});
        const QRect box = stack->rect();
        ASSERT_GT(box.width(), 200);
        const QList<QWidget*> layers = stack->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(layers.size(), 5);
        if (fit == std::string("expand")) {
            EXPECT_EQ(layers[0]->geometry(), box) << "expand fills unpositioned layers";
        } else {
            EXPECT_LT(layers[0]->width(), box.width());
            EXPECT_EQ(layers[0]->geometry().center(), box.center()) << "loose centres them";
            EXPECT_EQ(layers[4]->geometry().bottomRight(), box.bottomRight());
        }
        EXPECT_EQ(layers[1]->width(), 100);
        EXPECT_EQ(layers[2]->geometry(), box);
        EXPECT_EQ(layers[3]->pos(), QPoint(5, 7));
    }
    EXPECT_EQ(Registry::_stackAlignment(Json("Bottom-Right")), Qt::AlignBottom | Qt::AlignRight);
    EXPECT_EQ(Registry::_stackAlignment(Json()), Qt::AlignCenter);
    EXPECT_EQ(Registry::_stackPosition(Json{{"width", 100}}), (Json{{"width", 100}}));
    EXPECT_EQ(Registry::_stackPosition(Json{{"top", nullptr}}), Json::object());
    EXPECT_EQ(Registry::_stackPosition(Json{{"type", "text"}}), std::nullopt);
}

}  // namespace
