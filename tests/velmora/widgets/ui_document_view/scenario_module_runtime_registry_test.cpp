#include "velmora/widgets/ui_document_view/modules/scenario_module_runtime_registry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "support/log_capture.h"
#include "support/print_to.h"
#include "support/toast_recorder.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/core/scenario/velmic_scenario.h"
#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"
#include "velmora/widgets/ui_document_view/modules/scenario_module_runtime_error_panel.h"

namespace {

using framework::Json;
using velmora::ScenarioModuleRuntimeErrorPanel;
using velmora::ScenarioModuleRuntimeRegistry;
using velmora::ScenarioUiRenderContext;

ScenarioUiRenderContext moduleDocumentContext(const Json& document) {
    ScenarioUiRenderContext context;
    context.document = std::make_shared<velmora::ScenarioUiDocument>(
        velmora::ScenarioUiDocument::fromJson(document));
    return context;
}

Json moduleBoundTo(const char* key, Json binding) {
    return Json{{"kind", "scenarioApp"}, {key, std::move(binding)}};
}

TEST(ModuleRuntimeRegistryTest, RoutesByTheModuleDefinitionsRendererKind) {
    const struct {
        const char* name;
        Json document;
        const char* title;    // null: not drawn by this runtime
        const char* message;  // the user's sentence
        const char* logged;   // the developer's detail, in the log only
    } cases[] = {
        {"no binding", Json{{"kind", "scenarioApp"}}, nullptr, nullptr, nullptr},
        {"a blank module id", moduleBoundTo("moduleBinding", {{"moduleId", "  "}}), nullptr,
         nullptr, nullptr},
        {"an unknown module", moduleBoundTo("moduleBinding", {{"moduleId", "demo"}}), "模块不可用",
         "当前场景用到的模块不存在。", "scenario module demo is not in ScenarioModuleRegistry"},
        {"a native module without a renderer",
         moduleBoundTo("moduleBinding", {{"moduleId", "free-chat"}}), "模块运行时缺失",
         "模块“自由对话”暂时无法在此处显示。", "moduleId=free-chat, rendererKind=nativeStrovel"},
        {"the module map when moduleBinding is empty",
         Json{{"kind", "scenarioApp"},
              {"moduleBinding", Json::object()},
              {"module", {{"id", " free-chat "}}}},
         "模块运行时缺失", nullptr, "moduleId=free-chat, rendererKind=nativeStrovel"},
        {"a layout-document module",
         moduleBoundTo("moduleBinding", {{"moduleId", "report-review"}}), nullptr, nullptr,
         nullptr},
        // Only the definition's kind decides, not the binding's own.
        {"a binding claiming sdui for a native module",
         moduleBoundTo("moduleBinding", {{"moduleId", "free-chat"}, {"renderer", "sdui"}}),
         "模块运行时缺失", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        testing_support::LogCapture log;
        std::unique_ptr<QWidget> view(
            ScenarioModuleRuntimeRegistry::build(nullptr, moduleDocumentContext(c.document)));
        if (!c.title) {
            EXPECT_EQ(view, nullptr) << c.name;
            continue;
        }
        auto* panel = qobject_cast<ScenarioModuleRuntimeErrorPanel*>(view.get());
        ASSERT_NE(panel, nullptr) << c.name;
        EXPECT_EQ(panel->title(), QString::fromUtf8(c.title)) << c.name;
        if (c.message) {
            EXPECT_EQ(panel->message(), QString::fromUtf8(c.message)) << c.name;
        }
        if (c.logged) {
            EXPECT_TRUE(log.contains(QString::fromUtf8(c.logged))) << c.name;
            EXPECT_FALSE((panel->message() + panel->detail()).contains(QStringLiteral("moduleId")))
                << c.name;
        }
    }
}

TEST(ModuleRuntimeRegistryTest, TheScenariosOwnBindingWinsOverTheDocuments) {
    ScenarioUiRenderContext context =
        moduleDocumentContext(moduleBoundTo("moduleBinding", {{"moduleId", "report-review"}}));
    auto scenario = std::make_shared<velmora::VelmicScenario>();
    scenario->module = velmora::ScenarioModuleBinding::fromJson(Json{{"moduleId", "demo"}});
    context.scenario = scenario;
    std::unique_ptr<QWidget> view(ScenarioModuleRuntimeRegistry::build(nullptr, context));
    auto* panel = qobject_cast<ScenarioModuleRuntimeErrorPanel*>(view.get());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->title(), QStringLiteral("模块不可用"));
}

TEST(ModuleRuntimeRegistryTest, FindTrimsAndRefusesBlankIds) {
    EXPECT_EQ(ScenarioModuleRuntimeRegistry::find(QStringLiteral("   ")), nullptr);
    EXPECT_EQ(ScenarioModuleRuntimeRegistry::find(QStringLiteral("free-chat")), nullptr);
}

TEST(ModuleRuntimeErrorPanelTest, CopiesThreeLinesAndSaysSo) {
    testing_support::ToastRecorder recorder;
    ScenarioModuleRuntimeErrorPanel panel(QStringLiteral("标题"), QStringLiteral("消息"),
                                          QStringLiteral("细节"));
    panel.copyButton()->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("标题\n消息\n细节"));
    EXPECT_EQ(recorder.toasts, QStringList{QStringLiteral("已复制模块错误信息")});
}

// The box takes the width it may have (at most 520, centred) and every wrapped line of its
// texts is shown, at a wide and at a narrow width.
TEST(ModuleRuntimeErrorPanelTest, TakesItsWidthAndShowsEveryLine) {
    ScenarioModuleRuntimeErrorPanel panel(
        QStringLiteral("模块运行时不可用"),
        QStringLiteral("辅助问诊模块需要 ScenarioRuntimeController 才能渲染。"),
        QStringLiteral("请确认当前页面通过 ScenarioRuntimePage 打开，并已完成运行时初始化。"));
    for (const int width : {900, 300}) {
        SCOPED_TRACE(width);
        panel.resize(width, panel.heightForWidth(width));
        panel.show();
        QApplication::processEvents();
        auto* box = panel.findChild<QWidget*>(QStringLiteral("scenarioModuleRuntimeErrorBox"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->width(), std::min(520, width - 32));
        EXPECT_EQ(box->geometry().center().x(), panel.rect().center().x());
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (label->text().isEmpty() || !label->wordWrap()) continue;
            EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                << label->text().toStdString();
        }
    }
}

}  // namespace
