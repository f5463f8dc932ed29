#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "framework/core/json/json_text_form.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/kit_icon.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/shown_dialog.h"
#include "support/toast_recorder.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_action_button.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"

namespace {

using framework::Json;
using velmora::ScenarioSduiActionButton;
using velmora::ScenarioSduiComponentContext;
using velmora::ScenarioUiActionStyle;
using Registry = velmora::ScenarioSduiComponentRegistry;

TEST(ButtonActionTest, ComponentActionsReadTheirFormsInOrder) {
    const struct {
        const char* name;
        Json node;
        QString id, label;
        std::optional<QString> type, event, target;
        ScenarioUiActionStyle style;
        bool confirm;
    } cases[] = {
        {"a list entry wins over the node's own keys",
         Json{{"type", "button"},
              {"label", "自身"},
              {"to", "a"},
              {"event", "own"},
              {"actions", {1, {{"id", "go"}, {"label", "去 B"}, {"event", "e"}, {"to", "b"}}}}},
         "go", "去 B", std::nullopt, "e", "b", ScenarioUiActionStyle::secondary, false},
        {"an action map takes the node's label and confirmation",
         Json{{"type", "button"},
              {"id", "n"},
              {"label", "节点"},
              {"confirm", true},
              {"kind", "navigate"},
              {"action", {{"screen", "s"}, {"variant", "Danger"}}}},
         "n", "节点", "navigate", std::nullopt, "s", ScenarioUiActionStyle::destructive, true},
        {"an action map and node without labels",
         Json{{"type", "button"}, {"action", {{"event", "x"}, {"style", "text"}}}}, "action",
         "Action", std::nullopt, "x", std::nullopt, ScenarioUiActionStyle::ghost, false},
        // The component type is never the action type: the event decides.
        {"the node's own keys skip its type",
         Json{{"type", "button"}, {"label", "去 B"}, {"event", "scenario.navigate"}, {"to", "b"}},
         "action", "去 B", std::nullopt, "scenario.navigate", "b", ScenarioUiActionStyle::secondary,
         false},
        {"own keys: kind, then actionType; action as event",
         Json{{"type", "button"},
              {"key", "k"},
              {"title", "标题"},
              {"actionType", "state.patch"},
              {"action", "submit"},
              {"style", "PRIMARY"},
              {"confirmBeforeRun", true}},
         "k", "标题", "state.patch", "submit", std::nullopt, ScenarioUiActionStyle::primary, true},
        {"blank texts count as absent",
         Json{{"type", "button"}, {"label", "  "}, {"onTap", " go "}, {"screenId", " "}}, "action",
         "Action", std::nullopt, "go", std::nullopt, ScenarioUiActionStyle::secondary, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const velmora::ScenarioUiActionSpec action =
            ScenarioSduiActionButton::_actionFromComponent(c.node);
        EXPECT_EQ(action.id, c.id);
        EXPECT_EQ(action.label, c.label);
        EXPECT_EQ(action.type, c.type);
        EXPECT_EQ(action.event, c.event);
        EXPECT_EQ(action.target, c.target);
        EXPECT_EQ(action.style, c.style);
        EXPECT_EQ(action.confirmBeforeRun, c.confirm);
        EXPECT_TRUE(action.requires_.isEmpty());
    }
}

TEST(ButtonActionTest, StyleAndIconWordsMapAsTabled) {
    EXPECT_EQ(ScenarioSduiActionButton::_parseActionStyle(QStringLiteral("Text")),
              ScenarioUiActionStyle::ghost);
    EXPECT_EQ(ScenarioSduiActionButton::_parseActionStyle(QStringLiteral("danger")),
              ScenarioUiActionStyle::destructive);
    EXPECT_EQ(ScenarioSduiActionButton::_parseActionStyle(QStringLiteral("fancy")),
              ScenarioUiActionStyle::secondary);
    EXPECT_EQ(ScenarioSduiActionButton::_parseActionStyle(std::nullopt),
              ScenarioUiActionStyle::secondary);
    const struct {
        std::optional<QString> word;
        QString icon;
    } icons[] = {{"Retry", "refresh"},      {"refresh", "refresh"},
                 {"next", "arrow_forward"}, {"continue", "arrow_forward"},
                 {"COPY", "content_copy"},  {"save", "save"},
                 {"edit", "edit"},          {"open", "open_in_new"},
                 {"close", "close"},        {"rocket", "bolt"},
                 {std::nullopt, "bolt"}};
    for (const auto& c : icons) {
        EXPECT_EQ(ScenarioSduiActionButton::_iconForAction(c.word), c.icon);
        // Every icon is drawn without an icon font.
        EXPECT_TRUE(framework::isKitIconName(c.icon)) << c.icon.toStdString();
    }
}

class ButtonComponentsTest : public ::testing::Test {
protected:
    QWidget* build(const Json& node, bool withController = true) {
        document = std::make_shared<velmora::ScenarioUiDocument>(
            velmora::ScenarioUiDocument::fromJson(Json{{"kind", "app"}}));
        render.document = document;
        render.previewMode = QStringLiteral("productPreview");
        render.runtimeController = withController ? &controller : nullptr;
        const ScenarioSduiComponentContext context(node, document->componentIndex(), 0,
                                                   QStringLiteral("$.layout"), render);
        host = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(host.get());
        QWidget* built = Registry::buildComponent(host.get(), context);
        layout->addWidget(built);
        layout->addStretch(1);
        host->resize(600, 600);
        host->show();
        layout->activate();
        QCoreApplication::processEvents();
        return built;
    }
    QList<QPushButton*> buttons() const { return host->findChildren<QPushButton*>(); }

    velmora::ScenarioRuntimeController controller;
    velmora::ScenarioUiRenderContext render;
    std::shared_ptr<velmora::ScenarioUiDocument> document;
    std::unique_ptr<QWidget> host;
    testing_support::ToastRecorder recorder;
};

TEST_F(ButtonComponentsTest, ANavigateButtonSwitchesTheScreenInsteadOfToasting) {
    build(Json{{"type", "button"}, {"label", "去 B"}, {"event", "scenario.navigate"}, {"to", "b"}});
    ASSERT_EQ(buttons().size(), 1);
    QTest::mouseClick(buttons().first(), Qt::LeftButton);
    EXPECT_TRUE(testing_support::waitUntil(
        [&] { return controller.uiValue(QStringLiteral("screen")) == Json("b"); }));
    EXPECT_TRUE(recorder.toasts.isEmpty());

    // Without a controller the coordinator says why it cannot switch.
    build(Json{{"type", "button"}, {"label", "去 B"}, {"event", "scenario.navigate"}, {"to", "b"}},
          false);
    QTest::mouseClick(buttons().first(), Qt::LeftButton);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !recorder.toasts.isEmpty(); }));
    EXPECT_NE(recorder.toasts.first(), QStringLiteral("去 B"));
}

TEST_F(ButtonComponentsTest, ButtonRulesMergeTheNodeWithItsListedAction) {
    controller.setFormValue(QStringLiteral("ready"), true);
    const struct {
        const char* name;
        Json node;
        int shown;
        bool enabled;
    } cases[] = {
        {"plain", Json{{"type", "button"}, {"label", "a"}}, 1, true},
        {"node disabled", Json{{"type", "button"}, {"label", "a"}, {"enabledIf", "form.no"}}, 1,
         false},
        {"listed action disabled",
         Json{{"type", "button"}, {"actions", {{{"label", "a"}, {"enabledIf", "form.no"}}}}}, 1,
         false},
        {"listed action hidden",
         Json{{"type", "button"}, {"actions", {{{"label", "a"}, {"showIf", "form.no"}}}}}, 0,
         false},
        // An action map's own rules are not read.
        {"map rules ignored",
         Json{{"type", "button"}, {"action", {{"label", "a"}, {"showIf", "form.no"}}}}, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* built = build(c.node);
        ASSERT_EQ(buttons().size(), c.shown);
        if (c.shown) {
            EXPECT_EQ(buttons().first()->isEnabled(), c.enabled);
        } else {
            EXPECT_EQ(built->size(), QSize(0, 0));
        }
    }
}

TEST_F(ButtonComponentsTest, TheButtonIconFallsBackToTheNodeAndActionButtonsDoNot) {
    build(Json{{"type", "button"}, {"label", "a"}, {"action", {{"event", "x"}}}, {"icon", "save"}});
    auto* own = qobject_cast<ScenarioSduiActionButton*>(buttons().value(0));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->iconName(), "save");
    EXPECT_FALSE(own->icon().isNull());

    build(Json{{"type", "button"}, {"icon", "save"}, {"actions", {{{"label", "a"}}}}});
    auto* listed = qobject_cast<ScenarioSduiActionButton*>(buttons().value(0));
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->iconName(), "save");  // the button component still falls back

    build(Json{{"type", "form"}, {"icon", "save"}, {"actions", {{{"label", "a"}}}}});
    auto* action = qobject_cast<ScenarioSduiActionButton*>(buttons().value(0));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->iconName(), "bolt");
}

TEST_F(ButtonComponentsTest, AGroupSpacesItsChildrenByItsSpacing) {
    const Json two =
        Json::array({{{"type", "button"}, {"label", "一"}}, {{"type", "button"}, {"label", "二"}}});
    const struct {
        Json spacing;
        const char* direction;
        int gap;
    } cases[] = {{12, "vertical", 12},
                 {"12", "Vertical", 12},
                 {"abc", "vertical", 8},
                 {Json(), "vertical", 8},
                 {6, "horizontal", 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(framework::json::dump(c.spacing).toStdString() + c.direction);
        Json node{{"type", "button-group"}, {"direction", c.direction}, {"children", two}};
        if (!c.spacing.is_null()) node["spacing"] = c.spacing;
        build(node);
        const QList<QPushButton*> shown = buttons();
        ASSERT_EQ(shown.size(), 2);
        const QRect first(shown[0]->mapTo(host.get(), QPoint()), shown[0]->size());
        const QRect second(shown[1]->mapTo(host.get(), QPoint()), shown[1]->size());
        if (QString::fromUtf8(c.direction).toLower() == u"vertical") {
            EXPECT_EQ(second.top() - first.bottom() - 1, c.gap);
        } else {
            // The gap before the second child and the row's own spacing.
            EXPECT_EQ(second.left() - first.right() - 1, 2 * c.gap);
        }
    }
    EXPECT_EQ(build(Json{{"type", "button-group"}})->size(), QSize(0, 0));
}

TEST_F(ButtonComponentsTest, AViewRemovedDuringTheConfirmationRunsAndShowsNothing) {
    build(Json{{"type", "button"},
               {"label", "去 B"},
               {"event", "scenario.navigate"},
               {"to", "b"},
               {"confirm", true}});
    bool answered = false;
    QTimer::singleShot(0, [&] {
        if (!testing_support::shownDialog<framework::ConfirmDialog>()) return;
        // The dialog goes with the view; the flow must end without a toast.
        host.reset();
        answered = true;
    });
    QTest::mouseClick(buttons().first(), Qt::LeftButton);
    ASSERT_TRUE(testing_support::waitUntil([&] { return answered; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(controller.uiValue(QStringLiteral("screen")), Json());
    EXPECT_TRUE(recorder.toasts.isEmpty());
}

}  // namespace
