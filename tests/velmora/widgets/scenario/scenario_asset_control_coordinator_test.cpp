#include "velmora/widgets/scenario/scenario_asset_control_coordinator.h"

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QStringList>

#include "framework/core/json/json_text_form.h"
#include "support/print_to.h"
#include "support/toast_recorder.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"

namespace {

using framework::Json;
using velmora::ScenarioAssetControlCoordinator;
using velmora::ScenarioUiActionSpec;

// Collects the toasts an action raises, with or without a live controller.
class AssetControlCoordinatorTest : public ::testing::Test {
protected:
    bool run(const Json& action, bool withController) {
        velmora::ScenarioUiRenderContext context;
        if (withController) context.runtimeController = &controller;
        return QCoro::waitFor(ScenarioAssetControlCoordinator::handleAction(
            context, ScenarioUiActionSpec::fromJson(action)));
    }

    velmora::ScenarioRuntimeController controller;
    testing_support::ToastRecorder recorder;
    QStringList& toasts = recorder.toasts;
};

TEST_F(AssetControlCoordinatorTest, NavigationSetsTheScreenOrSaysWhyNot) {
    const struct {
        Json action;
        bool withController;
        Json screen;
        QStringList toasts;
    } cases[] = {
        {Json{{"type", " Navigate "}, {"target", " detail "}}, true, Json("detail"), {}},
        {Json{{"event", "screen.navigate"}, {"target", " "}, {"payload", {{"screenId", "s2"}}}},
         true,
         Json("s2"),
         {}},
        {Json{{"metadata", {{"controlType", "UI.navigate"}, {"to", "s3"}}}}, true, Json("s3"), {}},
        {Json{{"type", "navigate"}}, true, Json(), {"未指定跳转目标"}},
        {Json{{"type", "navigate"}, {"target", "x"}}, false, Json(), {"无法切换页面"}},
        {Json{{"type", "navigate"}}, false, Json(), {"当前运行时未暴露状态控制器"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(framework::json::dump(c.action).toStdString());
        controller.setUiValue(QStringLiteral("screen"), Json());
        toasts.clear();
        EXPECT_TRUE(run(c.action, c.withController));
        EXPECT_EQ(controller.uiValue(QStringLiteral("screen")), c.screen);
        EXPECT_EQ(toasts, c.toasts);
    }
}

TEST_F(AssetControlCoordinatorTest, StatePatchesMergeMapsAndWriteKeysInTheirScope) {
    EXPECT_TRUE(run(Json{{"event", "form.patch"},
                         {"payload", {{"formState", {{"age", 40}}}, {"uiState", {{"tab", "b"}}}}}},
                    true));
    EXPECT_EQ(controller.formValue(QStringLiteral("age")), Json(40));
    EXPECT_EQ(controller.uiValue(QStringLiteral("tab")), Json("b"));

    EXPECT_TRUE(
        run(Json{{"payload", {{"value", "高"}, {"targetKey", "risk"}, {"scope", "BOTH"}}}}, true));
    EXPECT_EQ(controller.formValue(QStringLiteral("risk")), Json("高"));
    EXPECT_EQ(controller.uiValue(QStringLiteral("risk")), Json("高"));

    EXPECT_TRUE(run(
        Json{{"payload", {{"value", 1}}}, {"metadata", {{"stateKey", "flag"}, {"scope", "ui"}}}},
        true));
    EXPECT_EQ(controller.uiValue(QStringLiteral("flag")), Json(1));
    EXPECT_EQ(controller.formValue(QStringLiteral("flag")), Json());

    // A patch event with neither maps nor a key changes nothing and is not handled.
    EXPECT_FALSE(run(Json{{"event", "ui.patch"}, {"payload", {{"value", 2}}}}, true));
    EXPECT_TRUE(toasts.isEmpty());

    EXPECT_TRUE(run(Json{{"payload", {{"value", 3}, {"stateKey", "k"}}}}, false));
    EXPECT_EQ(toasts, QStringList{"当前运行时未暴露状态控制器"});
}

TEST_F(AssetControlCoordinatorTest, ImportsAndRecordingOnlySayTheStoreIsMissing) {
    for (const char* event :
         {"scenario.import.file", "asset.images.import", "Image.Import", "import.audios",
          "scenario.import.audio", "file.import", "scenario.record.audio", "audio.record"}) {
        SCOPED_TRACE(event);
        toasts.clear();
        EXPECT_TRUE(run(Json{{"event", event}}, true));
        EXPECT_EQ(toasts, QStringList{"当前运行时未暴露资产存储"});
    }
    toasts.clear();
    EXPECT_FALSE(run(Json{{"event", "submit"}, {"payload", {{"note", "x"}}}}, true));
    EXPECT_FALSE(run(Json{{"event", "import.video"}}, false));
    EXPECT_TRUE(toasts.isEmpty());
}

}  // namespace
