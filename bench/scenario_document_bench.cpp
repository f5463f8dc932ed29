// The layout-document renderer with a real runtime controller, over generated documents of
// sections holding a form with a text and a number field, a text bound to the form, tabs, a
// navigate button, a component reference, a number input and a plain text (about ten nodes per
// section). Keystroke to frame: one character typed into the first bound text field, through
// the write, the coalesced rebuild, layout and paint; the counters say whether the editor was
// made again or its cursor moved (both must stay 0). First build and paint: the document in a
// scroll area of the window's size. Preparation: reading a 500-node document with 20 references
// and its component index, and resolving the references.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <memory>
#include <string>

#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_document_view.h"

namespace {

using framework::Json;

Json section(int g, int references) {
    const std::string n = std::to_string(g);
    Json children = Json::array(
        {{{"type", "form"},
          {"title", "登记 " + n},
          {"fields",
           {{{"key", "name_" + n}, {"label", "姓名"}},
            {{"key", "age_" + n}, {"label", "年龄"}, {"type", "number"}}}}},
         {{"type", "text"}, {"source", "form.name_" + n}},
         {{"type", "tabs"},
          {"id", "tabs_" + n},
          {"items",
           {{{"id", "a"}, {"title", "概览"}, {"content", "概览内容 " + n}},
            {{"id", "b"}, {"title", "详情"}, {"content", "详情内容 " + n}}}}},
         {{"type", "button"}, {"label", "前往"}, {"event", "scenario.navigate"}, {"to", "main"}},
         {{"type", "number"}, {"id", "dose_" + n}, {"title", "剂量"}},
         {{"type", "text"}, {"text", "本周随访记录 " + n + "：情绪平稳，睡眠改善"}}});
    if (g < references) children.push_back({{"type", "componentRef"}, {"ref", "shared"}});
    return {{"type", "section"}, {"title", "分区 " + n}, {"children", children}};
}

Json documentJson(int nodes, int references) {
    Json components = Json::array();
    for (int g = 0; g * 10 < nodes; ++g) components.push_back(section(g, references));
    return Json{{"kind", "app"},
                {"title", "随访登记"},
                {"components", {{{"id", "shared"}, {"type", "text"}, {"text", "共享说明"}}}},
                {"screens", {{{"id", "main"}, {"title", "登记"}, {"components", components}}}}};
}

struct Bubble {
    explicit Bubble(const velmora::ScenarioUiRenderContext& render) {
        area.setWidgetResizable(true);
        area.resize(1280, 800);
        view = new velmora::ScenarioSduiDocumentView(render);
        area.setWidget(view);
        area.show();
        view->layout()->activate();
        area.repaint();
    }
    QScrollArea area;
    velmora::ScenarioSduiDocumentView* view = nullptr;
};

velmora::ScenarioUiRenderContext renderOf(int nodes,
                                          velmora::ScenarioRuntimeController* controller) {
    velmora::ScenarioUiRenderContext render;
    render.document = std::make_shared<const velmora::ScenarioUiDocument>(
        velmora::ScenarioUiDocument::fromJson(documentJson(nodes, 20)));
    render.previewMode = QStringLiteral("productPreview");
    render.runtimeController = controller;
    return render;
}

void BM_KeystrokeToFrame(benchmark::State& state) {
    velmora::ScenarioRuntimeController controller;
    Bubble bubble(renderOf(int(state.range(0)), &controller));
    QApplication::setActiveWindow(&bubble.area);
    auto* editor = bubble.view->findChild<QLineEdit*>(QStringLiteral("scenarioFieldEditor"));
    if (!editor) {
        state.SkipWithError("no bound text field");
        return;
    }
    editor->setFocus();
    int recreated = 0;
    int cursorMoved = 0;
    for (auto _ : state) {
        const int before = editor->cursorPosition();
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("字"));
        QApplication::sendEvent(editor, &commit);
        QCoreApplication::processEvents();
        bubble.area.repaint();
        if (bubble.view->findChild<QLineEdit*>(QStringLiteral("scenarioFieldEditor")) != editor)
            ++recreated;
        if (editor->cursorPosition() != before + 1) ++cursorMoved;
        // Kept short, so the line's own cost does not grow with the iterations.
        if (editor->text().size() > 40) {
            controller.setFormValue(QStringLiteral("name_0"), Json(""));
            QCoreApplication::processEvents();
        }
    }
    state.counters["editorRecreations"] = recreated;
    state.counters["cursorMoves"] = cursorMoved;
}
BENCHMARK(BM_KeystrokeToFrame)
    ->ArgName("nodes")
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

void BM_FirstBuildAndPaintInABubble(benchmark::State& state) {
    velmora::ScenarioRuntimeController controller;
    const velmora::ScenarioUiRenderContext render = renderOf(int(state.range(0)), &controller);
    for (auto _ : state) {
        auto bubble = std::make_unique<Bubble>(render);
        benchmark::DoNotOptimize(bubble->view);
        // Tearing the bubble down is not part of showing it.
        state.PauseTiming();
        bubble.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstBuildAndPaintInABubble)
    ->ArgName("nodes")
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

void BM_DocumentPreparationOf500NodesWith20References(benchmark::State& state) {
    const Json json = documentJson(500, 20);
    for (auto _ : state) {
        const velmora::ScenarioUiDocument document = velmora::ScenarioUiDocument::fromJson(json);
        int found = 0;
        for (int i = 0; i < 20; ++i)
            found += document.resolveComponent(QStringLiteral("shared")) != nullptr;
        if (found != 20) state.SkipWithError("references should resolve");
        benchmark::DoNotOptimize(document.componentIndex().size());
    }
}
BENCHMARK(BM_DocumentPreparationOf500NodesWith20References)->Unit(benchmark::kMicrosecond);

}  // namespace
