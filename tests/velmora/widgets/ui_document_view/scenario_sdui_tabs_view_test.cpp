#include "velmora/widgets/ui_document_view/scenario_sdui_tabs_view.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGraphicsEffect>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>

#include "support/print_to.h"
#include "support/run_task.h"
#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_choice_chip.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_document_view.h"

namespace {

using velmora::ScenarioSduiTabsView;
using Tab = ScenarioSduiTabsView::Tab;

Tab tab(const QString& label, std::optional<QString> value, std::optional<QString> id = {}) {
    return {label, std::move(value), std::move(id), [label](QWidget* parent) {
                return new QLabel(label + QStringLiteral(" 内容"), parent);
            }};
}

TEST(TabsViewTest, SelectedIndexFollowsValueIdLabelThenTheUnnamedTab) {
    const QList<Tab> tabs{tab("甲", "a"), tab("乙", std::nullopt, "b"), tab("丙", std::nullopt)};
    const struct {
        std::optional<QString> selected;
        int index;
    } cases[] = {{"a", 0}, {" b ", 1}, {"丙", 2}, {"missing", 2}, {std::nullopt, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(ScenarioSduiTabsView::_selectedIndex(tabs, c.selected), c.index);
    EXPECT_EQ(ScenarioSduiTabsView::_selectedIndex({tab("甲", "a")}, "x"), 0);
}

TEST(TabsViewTest, TappingATabStoresItsValueAndCrossFadesItsContent) {
    QStringList changes;
    ScenarioSduiTabsView view(
        {tab("甲", "a"), tab("乙", std::nullopt, "b"), tab("丙", std::nullopt)}, {},
        QStringLiteral("a"), [&changes](const QString& value) { changes << value; }, nullptr);
    view.resize(400, 300);
    view.show();
    auto* stack = view.findChild<QStackedWidget*>();
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->currentWidget()->findChild<QLabel*>()->text(), "甲 内容");
    QAbstractButton* second = nullptr;
    for (QAbstractButton* b : view.findChildren<QAbstractButton*>())
        if (b->text() == u"乙") second = b;
    ASSERT_NE(second, nullptr);
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_EQ(changes, QStringList{"b"});
    EXPECT_EQ(view.selectedIndex(), 1);
    EXPECT_TRUE(second->isChecked());
    EXPECT_EQ(stack->currentWidget()->findChild<QLabel*>()->text(), "乙 内容");
    // The incoming page fades in, then drops its effect.
    EXPECT_NE(stack->currentWidget()->graphicsEffect(), nullptr);
    EXPECT_TRUE(testing_support::waitUntil(
        [&] { return stack->currentWidget()->graphicsEffect() == nullptr; }));
}

using framework::Json;

// A one-screen document holding the tabs node, shown with a controller.
class TabsComponentTest : public ::testing::Test {
protected:
    void show(const Json& tabs) {
        render.document =
            std::make_shared<velmora::ScenarioUiDocument>(velmora::ScenarioUiDocument::fromJson(
                Json{{"kind", "app"}, {"screens", {{{"id", "main"}, {"components", {tabs}}}}}}));
        render.previewMode = QStringLiteral("productPreview");
        render.runtimeController = &controller;
        view = std::make_unique<velmora::ScenarioSduiDocumentView>(render);
        view->resize(600, 500);
        view->show();
    }
    ScenarioSduiTabsView* tabs() const { return view->findChild<ScenarioSduiTabsView*>(); }
    QAbstractButton* chip(const QString& text) const {
        for (QAbstractButton* b : tabs()->findChildren<QAbstractButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }

    velmora::ScenarioRuntimeController controller;
    velmora::ScenarioUiRenderContext render;
    std::unique_ptr<velmora::ScenarioSduiDocumentView> view;
};

TEST_F(TabsComponentTest, ItemsPickTheirDefaultTabAsTabled) {
    const struct {
        Json items;
        int selected;
        QString label;
    } cases[] = {
        {Json::array({{{"id", "a"}, {"title", "A"}}, {{"value", "b"}, {"label", "B"}}}), 0, "A"},
        {Json::array({"x", {{"title", "Y"}, {"value", "y"}}}), 0, "Tab 1"},
        {Json::array({{{"title", "Y"}}, "z"}), 1, "Tab 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        show(Json{{"type", "tabs"}, {"id", "pick"}, {"items", c.items}});
        ASSERT_NE(tabs(), nullptr);
        EXPECT_EQ(tabs()->selectedIndex(), c.selected);
        ASSERT_NE(chip(c.label), nullptr);
        EXPECT_TRUE(chip(c.label)->isChecked());
    }
}

TEST_F(TabsComponentTest, ATapWritesTheStateKeyAndTheStateMovesTheSelection) {
    show(Json{{"type", "tabs"},
              {"bind", "ui.section"},
              {"scope", "ui"},
              {"items",
               {{{"id", "a"}, {"title", "A"}, {"content", "甲内容"}},
                {{"value", "b"}, {"label", "B"}, {"content", "乙内容"}},
                {{"value", "c"}, {"label", "C"}, {"content", "丙内容"}}}}});
    QTest::mouseClick(chip("B"), Qt::LeftButton);
    // Written under the node's state key (the last segment of its binding) in its scope.
    EXPECT_EQ(controller.uiValue(QStringLiteral("section")), Json("b"));
    EXPECT_EQ(controller.formValue(QStringLiteral("section")), Json());
    view->applyPendingChanges();
    EXPECT_EQ(tabs()->selectedIndex(), 1);

    controller.setUiValue(QStringLiteral("section"), Json("A"));  // by label
    view->applyPendingChanges();
    EXPECT_EQ(tabs()->selectedIndex(), 0);

    QTest::mouseClick(chip("C"), Qt::LeftButton);
    view->applyPendingChanges();
    controller.setUiValue(QStringLiteral("section"), Json());
    view->applyPendingChanges();
    // An absent bound value keeps the tapped tab.
    EXPECT_EQ(tabs()->selectedIndex(), 2);
    EXPECT_TRUE(chip("C")->isChecked());
}

TEST_F(TabsComponentTest, ChipsTakeTheAccentTintsOfTheStyle) {
    show(Json{{"type", "tabs"},
              {"items", {{{"id", "a"}, {"title", "A"}}, {{"id", "b"}, {"title", "B"}}}}});
    auto* selected = qobject_cast<velmora::ScenarioSduiChoiceChip*>(chip("A"));
    ASSERT_NE(selected, nullptr);
    ASSERT_NE(selected->chipPalette(true), nullptr);
    // The selected border is the accent at 28 % outside the compact density.
    EXPECT_NEAR(selected->chipPalette(true)->border.alphaF(), 0.28, 0.01);
    EXPECT_NE(selected->chipPalette(true)->fill, selected->chipPalette(false)->fill);
}

}  // namespace
