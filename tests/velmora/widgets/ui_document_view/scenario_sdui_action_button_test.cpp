#include "velmora/widgets/ui_document_view/scenario_sdui_action_button.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include "framework/core/json/json_text_form.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/theme/theme_tokens.h"
#include "support/print_to.h"
#include "support/shown_dialog.h"
#include "support/toast_recorder.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_context.h"
#include "velmora/widgets/ui_document_view/scenario_ui_style_tokens.h"

namespace {

using framework::Json;
using velmora::ScenarioSduiActionButton;
using velmora::ScenarioSduiComponentContext;
using velmora::ScenarioUiActionSpec;
using velmora::ScenarioUiStyleTokens;

// Presses the visible confirmation's button once it shows, keeping its title and question.
void answerConfirmation(bool confirm, QStringList* seen) {
    QTimer::singleShot(0, [confirm, seen] {
        auto* dialog = testing_support::shownDialog<framework::ConfirmDialog>();
        if (!dialog) return;
        *seen << dialog->windowTitle() << dialog->messageLabel()->text()
              << dialog->cancelButton()->text() << dialog->confirmButton()->text();
        QTest::mouseClick(confirm ? dialog->confirmButton() : dialog->cancelButton(),
                          Qt::LeftButton);
    });
}

class ActionButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        render.runtimeController = &controller;
        host.resize(400, 200);
        host.show();
    }

    ScenarioSduiActionButton* button(const Json& action, const Json& node = Json::object()) {
        const ScenarioSduiComponentContext context(node, index, 0, QStringLiteral("$.layout"),
                                                   render);
        auto* made = ScenarioSduiActionButton::create(ScenarioUiActionSpec::fromJson(action),
                                                      context, &host);
        if (made) made->show();
        return made;
    }

    velmora::ScenarioRuntimeController controller;
    velmora::ScenarioUiRenderContext render;
    ScenarioSduiComponentContext::ComponentIndex index;
    QWidget host;
    testing_support::ToastRecorder recorder;
    QStringList& toasts = recorder.toasts;
};

TEST_F(ActionButtonTest, ConfirmationGatesTheActionAndOnlyConfirmGoesOn) {
    auto* go = button(Json{{"label", "前往详情"},
                           {"type", "navigate"},
                           {"target", "detail"},
                           {"confirmBeforeRun", true}});
    ASSERT_NE(go, nullptr);
    QStringList seen;
    answerConfirmation(false, &seen);
    QTest::mouseClick(go, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.isEmpty(); }));
    EXPECT_EQ(seen, (QStringList{"前往详情", "确认执行该操作？", "取消", "确认"}));
    QTest::qWait(20);
    EXPECT_EQ(controller.uiValue(QStringLiteral("screen")), Json());
    EXPECT_TRUE(toasts.isEmpty());

    answerConfirmation(true, &seen);
    QTest::mouseClick(go, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return controller.uiValue(QStringLiteral("screen")) == Json("detail"); }));
    EXPECT_TRUE(toasts.isEmpty());

    auto* custom = button(Json{{"label", "删除"},
                               {"event", "submit"},
                               {"confirmBeforeRun", true},
                               {"confirmText", "删除后无法恢复"}});
    seen.clear();
    answerConfirmation(true, &seen);
    QTest::mouseClick(custom, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(seen.value(1), "删除后无法恢复");
    EXPECT_EQ(toasts, QStringList{"删除"});
}

TEST_F(ActionButtonTest, AnUnhandledActionToastsItsLabelAndAHandledOneDoesNot) {
    QTest::mouseClick(button(Json{{"label", "提交"}, {"event", "submit"}}), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts, QStringList{"提交"});

    toasts.clear();
    QTest::mouseClick(button(Json{{"label", "导入"}, {"event", "import.files"}}), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts, QStringList{"当前运行时未暴露资产存储"});
}

TEST_F(ActionButtonTest, OwnAndNodeRulesHideOrDisable) {
    controller.setFormValue(QStringLiteral("ready"), true);
    const struct {
        Json action;
        Json node;
        bool made;
        bool enabled;
    } cases[] = {
        {Json{{"label", "a"}}, Json::object(), true, true},
        {Json{{"label", "a"}, {"showIf", "form.missing"}}, Json::object(), false, false},
        {Json{{"label", "a"}, {"enabledIf", "form.missing"}}, Json::object(), true, false},
        // Unmet requirements of the action disable it rather than hide it.
        {Json{{"label", "a"}, {"requires", {"form.missing"}}}, Json::object(), true, false},
        {Json{{"label", "a"}, {"enabledIf", "form.ready"}}, Json{{"enabledIf", "form.missing"}},
         true, false},
        {Json{{"label", "a"}}, Json{{"showIf", "form.missing"}}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(framework::json::dump(c.action).toStdString());
        auto* made = button(c.action, c.node);
        EXPECT_EQ(made != nullptr, c.made);
        if (made) {
            EXPECT_EQ(made->isEnabled(), c.enabled);
        }
    }
}

TEST(ScenarioButtonTokensTest, FollowDensityVariantAndAccentBrightness) {
    velmora::ScenarioUiStyleSpec comfortable;
    velmora::ScenarioUiStyleSpec compactToolbar;
    compactToolbar.density = QStringLiteral(" Com_pact ");
    compactToolbar.variants.insert(QStringLiteral("button"), QStringLiteral("Tool bar"));
    velmora::ScenarioUiStyleSpec pill;
    pill.variants.insert(QStringLiteral("button"), QStringLiteral("pill"));

    EXPECT_EQ(ScenarioUiStyleTokens::buttonMinHeight(comfortable), 42);
    EXPECT_EQ(ScenarioUiStyleTokens::buttonMinHeight(compactToolbar), 36);
    EXPECT_EQ(ScenarioUiStyleTokens::buttonMinHeight(pill), 42);
    EXPECT_EQ(ScenarioUiStyleTokens::radiusButton(compactToolbar), 10);
    EXPECT_EQ(ScenarioUiStyleTokens::radiusButton(pill), 12);
    EXPECT_EQ(ScenarioUiStyleTokens::buttonPadding(compactToolbar), QMarginsF(14, 10, 14, 10));
    EXPECT_EQ(ScenarioUiStyleTokens::buttonPadding(comfortable), QMarginsF(16, 12, 16, 12));

    EXPECT_EQ(ScenarioUiStyleTokens::_foregroundOn(QColor(0x3F, 0x51, 0xB5)), QColor(Qt::white));
    const QColor onYellow = ScenarioUiStyleTokens::_foregroundOn(QColor(0xFF, 0xEB, 0x3B));
    EXPECT_EQ(onYellow.rgb(), QColor(Qt::black).rgb());
    EXPECT_NEAR(onYellow.alphaF(), 0.87, 0.01);
}

}  // namespace
