// The scenario renderers' costs on the UI thread, through the one entry the chat uses. Documents
// of 50, 200 and 1,000 nodes (sections holding a form with text and number fields, tabs, a row
// of buttons and references to shared components) routed, built, laid out and painted at the
// window's size; and one keystroke in the inquiry copilot's transcript of 50,000 characters: the
// write, the coalesced refresh and the paint. The document preparation is measured in
// scenario_document_bench.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <memory>
#include <string>

#include "framework/theme/app_theme.h"
#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/core/scenario/modules/scenario_module_registry.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/widgets/ui_document_view/modules/inquiry_copilot_module_view.h"
#include "velmora/widgets/ui_document_view/renderer/scenario_ui_renderer.h"

namespace {

using framework::Json;

// Sections of ten nodes: a panel, a form of two fields, a tab group of two tabs, a button group
// and a reference to one of twenty shared alerts.
Json generatedDocument(int nodes) {
    Json components = Json::array();
    Json shared = Json::array();
    for (int i = 0; i < 20; ++i) {
        shared.push_back({{"id", "shared." + std::to_string(i)},
                          {"type", "alert"},
                          {"title", "提示 " + std::to_string(i)},
                          {"text", "请核对第 " + std::to_string(i) + " 项。"}});
    }
    for (int section = 0; section * 10 < nodes; ++section) {
        const std::string n = std::to_string(section);
        components.push_back(
            {{"type", "section"},
             {"title", "分区 " + n},
             {"children",
              {{{"type", "form"},
                {"title", "记录 " + n},
                {"fields",
                 {{{"key", "note" + n}, {"type", "text"}, {"label", "备注"}},
                  {{"key", "score" + n}, {"type", "number"}, {"label", "评分"}}}}},
               {{"type", "tabs"},
                {"key", "tab" + n},
                {"items",
                 {{{"id", "a"}, {"title", "概况"}, {"content", "本周情绪平稳。"}},
                  {{"id", "b"}, {"title", "详情"}, {"content", "睡眠改善。"}}}}},
               {{"type", "buttonGroup"},
                {"children",
                 {{{"type", "button"},
                   {"label", "保存"},
                   {"event", "scenario.state.patch"},
                   {"stateKey", "s" + n}}}}},
               {{"type", "componentRef"}, {"ref", "shared." + std::to_string(section % 20)}}}}});
    }
    return Json{{"kind", "scenarioApp"},
                {"title", "随访记录"},
                {"layoutPreset", "dashboard"},
                {"layout", {{"type", "pageShell"}, {"title", "随访记录"}}},
                {"components", shared},
                {"screens", {{{"id", "main"}, {"type", "screen"}, {"components", components}}}}};
}

void BM_RoutedFirstBuildLayoutAndPaint(benchmark::State& state) {
    velmora::ScenarioRuntimeController controller;
    velmora::ScenarioUiRenderContext render;
    render.document = std::make_shared<const velmora::ScenarioUiDocument>(
        velmora::ScenarioUiDocument::fromJson(generatedDocument(int(state.range(0)))));
    render.previewMode = QStringLiteral("productPreview");
    render.runtimeController = &controller;
    if (!render.document->runtimeDocument()->validation().errors.isEmpty()) {
        state.SkipWithError("the generated document does not pass its layout validation");
        return;
    }
    for (auto _ : state) {
        QScrollArea area;
        area.setWidgetResizable(true);
        area.resize(1280, 800);
        area.setWidget(velmora::ScenarioUiRendererRegistry::build(nullptr, render));
        area.show();
        area.repaint();
        benchmark::DoNotOptimize(area.widget());
    }
}
BENCHMARK(BM_RoutedFirstBuildLayoutAndPaint)
    ->ArgName("nodes")
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

// `lines` 0: one paragraph; else lines of 100 characters, as a transcript of turns would come.
// With the application's theme and so its fonts: without its CJK family every character of the
// transcript is looked up in the fallback fonts, a cost the application never pays.
void BM_CopilotKeystrokeWith50000CharacterTranscript(benchmark::State& state) {
    framework::AppTheme::instance().install(framework::Brightness::Light);
    velmora::ScenarioRuntimeController controller;
    QString transcript;
    for (int i = 0; i < 500; ++i) {
        transcript += QString(state.range(0) ? 99 : 100, u'问');
        if (state.range(0)) transcript += u'\n';
    }
    controller.setFormValue(QStringLiteral("inquiryTranscript"), Json(transcript));
    velmora::ScenarioUiRenderContext render;
    render.runtimeController = &controller;
    velmora::InquiryCopilotModuleView view(
        render, *velmora::ScenarioModuleRegistry::find(u"inquiry-copilot"));
    view.resize(1280, 800);
    view.show();
    QCoreApplication::processEvents();
    QPlainTextEdit* input = view.transcriptInput();
    input->moveCursor(QTextCursor::End);
    for (auto _ : state) {
        input->insertPlainText(QStringLiteral("诊"));
        QCoreApplication::processEvents();
        view.repaint();
    }
}
BENCHMARK(BM_CopilotKeystrokeWith50000CharacterTranscript)
    ->ArgName("lines")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
