#include <benchmark/benchmark.h>

#include <QList>
#include <QString>
#include <algorithm>
#include <vector>

#include "velmora/records/chat_message.h"
#include "velmora/widgets/chat_panel/chat_message_tools.h"
#include "velmora/widgets/chat_panel/chat_panel_detail.h"
#include "velmora/widgets/tool_cards/tool_message_timeline_card_detail.h"

namespace {

namespace v = velmora;

// One output of every kind the summaries and the inference tell apart, with its tool id.
const std::vector<std::pair<QString, QString>>& toolOutputs() {
    static const std::vector<std::pair<QString, QString>> outputs = {
        {"read_file",
         R"(<file path="/a/b/notes.md" shown="120" total="300">)" + QString(2000, u'x')},
        {"read_file", QStringLiteral("✅ image read successfully: a.png")},
        {"glob", QStringLiteral("Found 3 files matching pattern: *.md\na\nb\nc")},
        {"grep", QStringLiteral("✅ Grep search completed: 2 matches\na:1\nb:2")},
        {"grep", QStringLiteral("No matches found for pattern: x")},
        {"write_file", QStringLiteral("✅ File written: /a.md")},
        {"edit_file", QStringLiteral("✅ File edited: /a.md")},
        {"multiedit", QStringLiteral("✅ Prepared: 3 edits (MultiEdit)")},
        {"bash", QString(3000, u'o')},
        {"git_commit", QStringLiteral("[main 1a2b3c] message")},
        {"git_diff", QStringLiteral("diff --git a/x b/x\n+1\n-2\n").repeated(50)},
        {"webfetch", QStringLiteral("HTTP 200 https://x.org\nbody")},
        {"websearch", QStringLiteral("Search failed: timeout")},
        {"skill", QStringLiteral("<file>a</file>").repeated(20)},
        {"task", QStringLiteral("Tool task failed: boom")},
        {"todoread", QStringLiteral("Todo List (2)\n- a\n- b")},
        {"todowrite", QStringLiteral("Added todo item: a")},
        {"question", QStringLiteral("User answered: yes")},
        {"zareve_search_sources", QStringLiteral(R"({"providerId":"p","items":[1,2,3]})")},
        {"zareve_record_production_page",
         QStringLiteral(R"({"acceptedCount":3,"pageCount":2,"nextAction":"nextPage"})")},
        {"deliver_zareve_draft", QStringLiteral(R"({"draftId":"d","status":"delivered"})")},
        {"zareve_get_job", QStringLiteral(R"({"stage":"compose","status":"running"})")},
        {"tool", QStringLiteral(R"({"a":1,"b":2,"c":3,"d":4})")},
    };
    return outputs;
}

void BM_ResultSummary(benchmark::State& state) {
    const auto& [toolId, content] = toolOutputs()[state.range(0)];
    state.SetLabel(toolId.toStdString());
    for (auto _ : state) benchmark::DoNotOptimize(v::_resultSummary(content, toolId, std::nullopt));
}
BENCHMARK(BM_ResultSummary)->DenseRange(0, 22)->Unit(benchmark::kMicrosecond);

void BM_InferToolName(benchmark::State& state) {
    v::ChatMessage message;
    message.role = QStringLiteral("tool");
    message.content = toolOutputs()[state.range(0)].second;
    state.SetLabel(toolOutputs()[state.range(0)].first.toStdString());
    for (auto _ : state) benchmark::DoNotOptimize(v::_inferToolName(message));
}
BENCHMARK(BM_InferToolName)->DenseRange(0, 22)->Unit(benchmark::kMicrosecond);

// A JSON tool output of about 100 KB; with snake-case keys, three underscores per item.
QString largeJson(bool snakeCase = false) {
    QString text = QStringLiteral("{\"items\":[");
    const QString item =
        snakeCase
            ? QStringLiteral(R"({"item_id":%1,"result_title":"a result title","match_score":0.5})")
            : QStringLiteral(R"({"id":%1,"title":"a result title of some length","score":0.5})");
    for (int i = 0; i < 1500; ++i) {
        if (i) text += u',';
        text += item.arg(i);
    }
    return text + QStringLiteral("],\"total\":1500,\"page\":1,\"more\":false}");
}

void BM_JsonSummary100KB(benchmark::State& state) {
    const QString text = largeJson();
    state.counters["bytes"] = double(text.size());
    for (auto _ : state) benchmark::DoNotOptimize(v::_jsonSummary(text));
}
BENCHMARK(BM_JsonSummary100KB)->Unit(benchmark::kMicrosecond);

// 1,000 messages: user and assistant turns, and a third of them tool messages, the argument's
// number of those with a 100 KB JSON output (every todo test scans such an output whole), the
// second argument 1 for outputs with snake-case keys.
void BM_FilterAndGroup1000Messages(benchmark::State& state) {
    const QString large = largeJson(state.range(1) != 0);
    const qsizetype largeOutputs = state.range(0);
    qsizetype toolMessages = 0;
    QList<v::ChatMessage> messages;
    for (int i = 0; i < 1000; ++i) {
        v::ChatMessage m;
        m.id = QString::number(i);
        if (i % 3 == 0) {
            m.role = QStringLiteral("user");
            m.content = QStringLiteral("a question");
        } else if (i % 3 == 1) {
            m.role = QStringLiteral("assistant");
            m.content = QStringLiteral("an answer with some text");
        } else {
            m.role = QStringLiteral("tool");
            // Spread the large outputs evenly over the tool messages.
            const bool isLarge =
                largeOutputs > 0 && toolMessages++ % (333 / largeOutputs) == 0 &&
                std::count_if(messages.begin(), messages.end(), [&](const v::ChatMessage& e) {
                    return e.content.size() > 1000;
                }) < largeOutputs;
            m.content = isLarge ? large : QStringLiteral("✅ File written: /a.md");
        }
        messages.append(m);
    }
    for (auto _ : state) {
        QList<v::ChatMessage> renderable;
        for (const v::ChatMessage& m : messages) {
            if (v::isRenderableChatMessage(m)) renderable.append(m);
        }
        benchmark::DoNotOptimize(v::_groupToolMessages(renderable));
    }
}
BENCHMARK(BM_FilterAndGroup1000Messages)
    ->Args({0, 0})
    ->Args({10, 0})
    ->Args({33, 0})
    ->Args({33, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
