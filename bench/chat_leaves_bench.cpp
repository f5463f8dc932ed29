// The chat list's leaves as the list drives them, offscreen at the chat's width: a long answer
// bound to a fresh bubble and measured, the same answer streamed into a bound bubble one frame's
// delta at a time, and a tool group that grows by one step.
#include <benchmark/benchmark.h>

#include "framework/platform/service_locator.h"
#include "velmora/records/tool_call_record.h"
#include "velmora/stores/chat_store.h"
#include "velmora/widgets/chat_panel/chat_bubble.h"
#include "velmora/widgets/common/chat_item_view_state.h"
#include "velmora/widgets/tool_cards/tool_call_index.h"
#include "velmora/widgets/tool_cards/tool_message_timeline_card.h"

namespace {

constexpr int width = 1280 - 2 * 24;

// About 57 KB of markdown: prose, lists, tables and code, as long answers are.
QString longAnswer() {
    QString text;
    for (int i = 0; text.toUtf8().size() < 57 * 1024; ++i) {
        text += QStringLiteral(
                    "## 第 %1 节\n\n研究结果表明，受试者在第 %1 周的指标保持稳定，"
                    "and the **trend** continues with `value_%1` as expected.\n\n"
                    "- 要点一：样本量充足\n- 要点二：误差可控\n\n"
                    "| 指标 | 基线 | 第 %1 周 |\n|---|---|---|\n| A | 1.0 | 1.%1 |\n"
                    "| B | 2.0 | 2.%1 |\n\n```python\nprint(%1)\n```\n\n")
                    .arg(i);
    }
    return text;
}

velmora::ChatMessage assistant(const QString& content) {
    velmora::ChatMessage m;
    m.id = QStringLiteral("a1");
    m.role = QStringLiteral("assistant");
    m.content = content;
    return m;
}

void BM_LongAnswerBoundAndMeasured(benchmark::State& state) {
    const QString answer = longAnswer();
    for (auto _ : state) {
        velmora::ChatBubble bubble(nullptr, nullptr);
        bubble.bind({assistant(answer)}, {});
        benchmark::DoNotOptimize(bubble.heightForWidth(width));
    }
    state.SetBytesProcessed(state.iterations() * answer.toUtf8().size());
}
BENCHMARK(BM_LongAnswerBoundAndMeasured)->Unit(benchmark::kMillisecond);

// 60 tokens a second at about four characters a token: 4 characters a frame. The whole answer is
// streamed per iteration; the figure is the UI-thread time of the whole stream.
void BM_AnswerStreamedFrameByFrame(benchmark::State& state) {
    const QString answer = longAnswer();
    const qsizetype perFrame = state.range(0);
    for (auto _ : state) {
        velmora::ChatBubble bubble(nullptr, nullptr);
        for (qsizetype end = perFrame; end < answer.size() + perFrame; end += perFrame) {
            bubble.bind({assistant(answer.first(std::min(end, answer.size()))), true}, {});
            benchmark::DoNotOptimize(bubble.heightForWidth(width));
        }
    }
    state.counters["frames"] = double((answer.size() + perFrame - 1) / perFrame);
}
BENCHMARK(BM_AnswerStreamedFrameByFrame)
    ->Arg(4)
    ->Arg(64)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_ToolGroupGrowsByOneStep(benchmark::State& state) {
    framework::ServiceLocator locator;
    velmora::ChatStore store{locator};
    velmora::ToolCallIndex calls{store};
    QList<velmora::ChatMessage> group;
    for (int i = 0; i < state.range(0); ++i) {
        velmora::ToolCallRecord r;
        r.id = QStringLiteral("c%1").arg(i);
        r.toolName = QStringLiteral("read_file");
        r.input = framework::Json{{"path", QStringLiteral("docs/%1.md").arg(i)}};
        r.isSuccess = true;
        store.addToolCallRecord(r);
        velmora::ChatMessage m;
        m.id = QStringLiteral("t%1").arg(i);
        m.role = QStringLiteral("tool");
        m.toolCallId = r.id;
        m.content = QStringLiteral("<file path=\"docs/%1.md\">\ntext\n</file>").arg(i);
        group << m;
    }
    velmora::ToolMessageTimelineCard card;
    const QList<velmora::ChatMessage> shorter = group.first(group.size() - 1);
    for (auto _ : state) {
        state.PauseTiming();
        card.bind(shorter, calls, {});
        card.heightForWidth(width);
        state.ResumeTiming();
        card.bind(group, calls, {});
        benchmark::DoNotOptimize(card.heightForWidth(width));
    }
}
BENCHMARK(BM_ToolGroupGrowsByOneStep)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
