// The template screen over 50 prompt nodes of 10k characters each, loaded from the stand-in:
// an edit that rebuilds its node's card (a title edit, whose prompt keeps its laid-out view, and
// a prompt edit, laid out afresh) until the layout has settled, and encoding the whole document
// as each save sends it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLoggingCategory>
#include <memory>

#include "agent/studio/template_screen.h"
#include "devserver/dev_server.h"
#include "framework/config/config.h"
#include "framework/data/network/dio_client.h"
#include "models/api/template_api.h"
#include "models/nodes/agent_node_data.h"
#include "models/nodes/template_node_info.h"
#include "support/run_task.h"

namespace {

constexpr int kNodes = 50;

// About 10k characters of markdown: headings, lists and paragraphs.
QString longPrompt(int node) {
    QString text;
    for (int section = 0; text.size() < 10000; ++section) {
        text += QStringLiteral("## 第%1节 问诊要点（节点%2）\n\n").arg(section).arg(node);
        text += QStringLiteral(
            "- 询问入睡时间、夜醒次数与早醒情况\n- 记录近两周的情绪变化与日间功能\n"
            "- 排查 **打鼾**、呼吸暂停与不宁腿\n\n");
        text += QStringLiteral(
            "请以温和、简洁的语气逐项提问，每次只问一个问题；受试者回答含糊时，给出两到三个选项帮助"
            "其描述。"
            "若出现自伤念头或严重躯体症状，立即停止问诊并提示就医。\n\n");
    }
    return text;
}

framework::Json document() {
    framework::Json nodes = framework::Json::array();
    for (int i = 0; i < kNodes; ++i) {
        nodes.push_back({{"id", i + 1},
                         {"text", "提示节点"},
                         {"info",
                          {{"text", QStringLiteral("提示节点%1").arg(i).toStdString()},
                           {"nodeId", i + 1},
                           {"nodeType", 354},
                           {"prompt", longPrompt(i).toStdString()},
                           {"roleName", "医生"},
                           {"ragCodes", nullptr}}}});
    }
    return nodes;
}

struct Setup {
    std::unique_ptr<devserver::DevServer> server;
    std::shared_ptr<models::TemplateApi> api;
    qint64 templateId = 0;
    std::unique_ptr<agent::TemplateScreen> screen;
};

// Made once and kept to the end: the screen must not outlive the application at exit.
Setup& setup() {
    static Setup* s = [] {
        auto* made = new Setup;
        made->server = std::make_unique<devserver::DevServer>();
        made->server->start();
        const QString token =
            made->server->database().issueToken(made->server->database().demoAccountId());
        framework::BaseOptions options;
        options.headers = {{"token", token.toUtf8()}};
        framework::Config::baseUrl = made->server->apiBaseUrl();
        made->api = std::make_shared<models::TemplateApi>(std::make_shared<framework::DioClient>(
            std::make_shared<framework::HttpClient>(std::move(options))));
        made->templateId =
            testing_support::runTask(made->api->queryStudioTemplatesByType(-1, 1, 1)).front().id;
        testing_support::runTask(made->api->updateStudioTemplateNodes(
            made->templateId, models::TemplateNodeInfo::listFromJson(document())));
        agent::TemplateScreen::Services services;
        services.templateApi = made->api;
        services.canControl = [](qint64) { return true; };
        made->screen = std::make_unique<agent::TemplateScreen>(made->templateId, services);
        made->screen->resize(1280, 800);
        made->screen->show();
        testing_support::waitUntil([&] { return made->screen->nodes().size() == kNodes; },
                                   std::chrono::minutes(2));
        // Every card laid out and painted once, so the edits measure only their own card.
        // (the scroll bar that the laid-out column brings narrows every card once more).
        for (int pass = 0; pass < 5; ++pass) {
            QCoreApplication::processEvents();
            made->screen->grab();
        }
        return made;
    }();
    return *s;
}

void settleSaves(agent::TemplateScreen& screen) {
    testing_support::waitUntil([&] { return screen.pendingSaves() == 0; }, std::chrono::minutes(2));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_EditRebuildsOneCard(benchmark::State& state) {
    Setup& s = setup();
    const bool promptEdit = state.range(0) == 1;
    int round = 0;
    for (auto _ : state) {
        ++round;
        s.screen->editNode(kNodes / 2, [&](models::BaseNodeData& d) {
            if (promptEdit) {
                auto& prompt = dynamic_cast<models::PromptSendNodeData&>(d);
                prompt.prompt = longPrompt(round);
            } else {
                d.text = QStringLiteral("标题%1").arg(round);
            }
        });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        state.PauseTiming();
        settleSaves(*s.screen);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EditRebuildsOneCard)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseRealTime();

void BM_EncodeDocument(benchmark::State& state) {
    Setup& s = setup();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = models::TemplateNodeInfo::listToJson(s.screen->nodes()).dump();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["KB"] = double(bytes) / 1024;
}
BENCHMARK(BM_EncodeDocument)->Unit(benchmark::kMillisecond);

}  // namespace
