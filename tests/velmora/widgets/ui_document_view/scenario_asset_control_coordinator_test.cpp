#include "velmora/widgets/ui_document_view/scenario_asset_control_coordinator.h"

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

    // A value without a state key is a patch that writes nothing; a patch event without any
    // patch key is not handled, with or without a controller, and says nothing.
    EXPECT_TRUE(run(Json{{"event", "ui.patch"}, {"payload", {{"value", 2}}}}, true));
    EXPECT_FALSE(run(Json{{"event", "ui.patch"}}, true));
    EXPECT_FALSE(run(Json{{"event", "form.patch"}, {"payload", {{"note", 1}}}}, false));
    EXPECT_TRUE(toasts.isEmpty());

    EXPECT_TRUE(run(Json{{"payload", {{"value", 3}, {"stateKey", "k"}}}}, false));
    EXPECT_TRUE(run(Json{{"event", "state.patch"}, {"metadata", {{"stateKey", "k"}}}}, false));
    EXPECT_EQ(toasts, QStringList(2, "当前运行时未暴露状态控制器"));

    // An empty scope is present and hides the metadata's scope: the value goes to the form.
    toasts.clear();
    EXPECT_TRUE(run(Json{{"payload", {{"value", 4}, {"stateKey", "s"}, {"scope", " "}}},
                         {"metadata", {{"scope", "ui"}}}},
                    true));
    EXPECT_EQ(controller.formValue(QStringLiteral("s")), Json(4));
    EXPECT_EQ(controller.uiValue(QStringLiteral("s")), Json());
}

// Every key of every vocabulary, and what the action key is read from.
TEST_F(AssetControlCoordinatorTest, ActionKeysFollowTheVocabularyTable) {
    enum Class { navigate, patch, asset, none };
    const struct {
        Json action;
        Class expected;
    } cases[] = {
        {Json{{"type", "navigate"}}, navigate},
        {Json{{"type", "scenario.navigate"}}, navigate},
        {Json{{"event", "ui.navigate"}}, navigate},
        {Json{{"event", "Screen.Navigate "}}, navigate},
        {Json{{"event", "scenario.state.patch"}}, patch},
        {Json{{"event", "scenario.form.patch"}}, patch},
        {Json{{"event", "scenario.ui.patch"}}, patch},
        {Json{{"event", "state.patch"}}, patch},
        {Json{{"event", "form.patch"}}, patch},
        {Json{{"event", "ui.patch"}}, patch},
        {Json{{"event", "scenario.import.files"}}, asset},
        {Json{{"event", "asset.file.import"}}, asset},
        {Json{{"event", "asset.files.import"}}, asset},
        {Json{{"event", "import.file"}}, asset},
        {Json{{"event", "import.files"}}, asset},
        {Json{{"event", "scenario.import.image"}}, asset},
        {Json{{"event", "scenario.import.images"}}, asset},
        {Json{{"event", "asset.image.import"}}, asset},
        {Json{{"event", "import.image"}}, asset},
        {Json{{"event", "import.images"}}, asset},
        {Json{{"event", "image.import"}}, asset},
        {Json{{"event", "scenario.import.audios"}}, asset},
        {Json{{"event", "asset.audio.import"}}, asset},
        {Json{{"event", "asset.audios.import"}}, asset},
        {Json{{"event", "import.audio"}}, asset},
        {Json{{"event", "audio.import"}}, asset},
        {Json{{"event", "scenario.audio.record"}}, asset},
        {Json{{"event", "asset.audio.record"}}, asset},
        {Json{{"event", "record.audio"}}, asset},
        // The type decides over the event, the event over the metadata's control type.
        {Json{{"type", "audio.record"}, {"event", "scenario.navigate"}}, asset},
        {Json{{"type", "button"}, {"event", "scenario.navigate"}, {"to", "b"}}, none},
        {Json{{"type", " "}, {"event", "navigate"}}, navigate},
        {Json{{"event", "submit"}, {"metadata", {{"controlType", "navigate"}}}}, none},
        {Json{{"metadata", {{"controlType", " Record.Audio "}}}}, asset},
        {Json{{"event", "video.import"}}, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(framework::json::dump(c.action).toStdString());
        toasts.clear();
        // Without a controller: a navigation and an asset action are handled with their toast;
        // a patch event without a payload is not handled, like an action of no class.
        const bool handled = run(c.action, false);
        EXPECT_EQ(handled, c.expected == navigate || c.expected == asset);
        QStringList expected;
        if (c.expected == navigate) expected << "当前运行时未暴露状态控制器";
        if (c.expected == asset) expected << "当前运行时未暴露资产存储";
        EXPECT_EQ(toasts, expected);
    }
    // With a controller a patch event reaches the patch step.
    EXPECT_TRUE(
        run(Json{{"event", "scenario.ui.patch"}, {"payload", {{"uiState", {{"u", 1}}}}}}, true));
    EXPECT_EQ(controller.uiValue(QStringLiteral("u")), Json(1));
}

TEST_F(AssetControlCoordinatorTest, OnlyTheFirstPresentTargetKeyCounts) {
    const struct {
        Json action;
        Json screen;
    } cases[] = {
        {Json{{"type", "navigate"}, {"payload", {{"to", ""}, {"target", "b"}}}}, Json()},
        {Json{{"type", "navigate"}, {"payload", {{"to", " "}}}, {"metadata", {{"screen", " s9 "}}}},
         Json("s9")},
        {Json{{"type", "navigate"}, {"payload", {{"to", nullptr}, {"screenId", "c"}}}}, Json("c")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(framework::json::dump(c.action).toStdString());
        controller.setUiValue(QStringLiteral("screen"), Json());
        EXPECT_TRUE(run(c.action, true));
        EXPECT_EQ(controller.uiValue(QStringLiteral("screen")), c.screen);
    }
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
