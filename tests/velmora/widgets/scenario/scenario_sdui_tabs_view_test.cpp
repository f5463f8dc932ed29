#include "velmora/widgets/scenario/scenario_sdui_tabs_view.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGraphicsEffect>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>

#include "support/print_to.h"
#include "support/run_task.h"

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
        {tab("甲", "a"), tab("乙", std::nullopt, "b"), tab("丙", std::nullopt)},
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

}  // namespace
