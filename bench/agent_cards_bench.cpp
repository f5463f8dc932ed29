// The agent result cards' heavy views with the real widgets, offscreen: a 1,000 × 6 table (first
// layout, then paints while scrolling), a 500-label × 5-series chart option (parse and first
// paint), a capture of an 800 × 4,000 area at 2× (the UI thread's render, then the worker's
// encoding and writing), a finished run's result card (build, layout and paint; a new width) and
// the process timeline updated after each of up to 2,000 events.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "devserver/fixtures/agent_run_fixtures.h"
#include "framework/core/json/json.h"
#include "models/agent/page/chart_component.h"
#include "models/agent/page/table_component.h"
#include "models/messages/agent_process_message.h"
#include "models/messages/agent_ready_message.h"
#include "widgets/agent/agent_process_card.h"
#include "widgets/agent/agent_result_card.h"
#include "widgets/agent/page/data_component_widgets.h"
#include "widgets/agent/page/page_layout_card.h"
#include "widgets/agent/page/table_component_widget.h"

namespace {

// Realistic rows repeat their levels, dates and authors; with `distinct` every cell differs,
// which is the worst case for the layout.
models::TableComponent bigTable(bool distinct = false) {
    models::TableComponent table;
    table.tableHeaders = {QStringLiteral("项目"), QStringLiteral("得分"),   QStringLiteral("等级"),
                          QStringLiteral("日期"), QStringLiteral("评估者"), QStringLiteral("备注")};
    for (int r = 0; r < 1000; ++r) {
        table.tableRows.append({QStringLiteral("PHQ-9 第%1次").arg(r), QString::number(r % 27),
                                r % 3 ? QStringLiteral("轻度") : QStringLiteral("中度抑郁倾向"),
                                QStringLiteral("2026-03-%1").arg(1 + r % 28),
                                QStringLiteral("医生%1").arg(r % 17),
                                r % 5 ? QString() : QStringLiteral("睡眠质量下降，建议复查")});
        if (distinct) {
            for (QString& cell : table.tableRows.last()) cell += QStringLiteral(" #%1").arg(r);
        }
    }
    return table;
}

QString bigChartOption() {
    QString labels, series;
    for (int i = 0; i < 500; ++i)
        labels += (i ? QStringLiteral(",\"") : QStringLiteral("\"")) +
                  QStringLiteral("第%1天\"").arg(i + 1);
    for (int s = 0; s < 5; ++s) {
        QString data;
        for (int i = 0; i < 500; ++i)
            data += (i ? QStringLiteral(",") : QString()) + QString::number((i * 7 + s * 13) % 90);
        series += (s ? QStringLiteral(",") : QString()) +
                  QStringLiteral("{\"name\":\"指标%1\",\"type\":\"line\",\"data\":[%2]}")
                      .arg(s + 1)
                      .arg(data);
    }
    return QStringLiteral("{\"xAxis\":{\"data\":[%1]},\"series\":[%2]}").arg(labels, series);
}

void percentile99(benchmark::State& state, std::vector<double> samples) {
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    state.counters["p99_ms"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
}

void BM_TableFirstLayout(benchmark::State& state) {
    const models::TableComponent table = bigTable(state.range(0) != 0);
    for (auto _ : state) {
        auto widget = std::make_unique<widgets::TableComponentWidget>(table, 800);
        const int height = widget->heightForWidth(800);
        widget->resize(800, height);
        benchmark::DoNotOptimize(widget->rowTops(800).size());
        // Freeing the cell layouts is not part of the first layout.
        state.PauseTiming();
        widget.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TableFirstLayout)->ArgName("distinct")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TablePaintWhileScrolling(benchmark::State& state) {
    widgets::TableComponentWidget widget(bigTable(), 800);
    const int height = widget.heightForWidth(800);
    widget.resize(800, height);
    QImage frame(800, 600, QImage::Format_ARGB32_Premultiplied);
    int top = 0;
    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        widget.render(&frame, QPoint(), QRegion(0, top, 800, 600));
        samples.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        top = (top + 40) % std::max(1, height - 600);
    }
    percentile99(state, std::move(samples));
}
BENCHMARK(BM_TablePaintWhileScrolling)->Unit(benchmark::kMillisecond);

void BM_ChartParseAndFirstPaint(benchmark::State& state) {
    models::ChartComponent chart;
    chart.chartType = QStringLiteral("line");
    chart.chartTitle = QStringLiteral("五项指标趋势");
    chart.ecOption = bigChartOption();
    QImage frame(800, 400, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto widget = std::make_unique<widgets::ChartComponentWidget>(chart);
        widget->resize(800, std::max(400, widget->sizeHint().height()));
        widget->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        widget.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChartParseAndFirstPaint)->Unit(benchmark::kMillisecond);

// An 800 × 4,000 area of a tall table, as a page's captured area.
std::unique_ptr<QWidget> tallArea() {
    auto area = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(area.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new widgets::TableComponentWidget(bigTable(), 800));
    area->setFixedSize(800, 4000);
    return area;
}

void BM_CaptureRenderOnTheUiThread(benchmark::State& state) {
    // Rendered as the capture does before handing the image to the worker.
    const std::unique_ptr<QWidget> area = tallArea();
    for (auto _ : state) {
        QImage image = widgets::PageLayoutCard::renderArea(area.get());
        benchmark::DoNotOptimize(image.constBits());
        // The capture hands the image to the encoding worker, which frees it there.
        state.PauseTiming();
        image = QImage();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CaptureRenderOnTheUiThread)->Unit(benchmark::kMillisecond);

void BM_CaptureEncodeAndWriteOffTheUiThread(benchmark::State& state) {
    const QImage image = widgets::PageLayoutCard::renderArea(tallArea().get());
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("report_1.png"));
    for (auto _ : state) {
        const QString error = widgets::PageLayoutCard::encodeAndWrite(image, path);
        if (!error.isEmpty()) state.SkipWithError(error.toStdString().c_str());
    }
    state.counters["png_kb"] = double(QFileInfo(path).size()) / 1024;
}
BENCHMARK(BM_CaptureEncodeAndWriteOffTheUiThread)->Unit(benchmark::kMillisecond);

using framework::Json;

models::AgentProcessMessage boundOutput(const char* schema, Json response) {
    return models::AgentProcessMessage::fromJson({{"id", "run"},
                                                  {"eventType", "ObjectBoundEvent"},
                                                  {"schema", schema},
                                                  {"data", {{"response", std::move(response)}}}});
}

// A finished run of 40 outputs over several families, with the events around them.
QList<models::AgentProcessMessage> finishedRun() {
    const Json action = {{"name", "a"}, {"description", "生成病历"}, {"canRerun", false}};
    QList<models::AgentProcessMessage> run;
    for (int i = 0; i < 40; ++i) {
        run << models::AgentProcessMessage::fromJson(
            {{"eventType", "LlmRequestEvent"}, {"data", {{"prompt", "p"}}}});
        switch (i % 5) {
            case 0:
                run << boundOutput("DATA_INSIGHT",
                                   {{"content", "近两周睡眠时长下降，情绪评分波动"}});
                break;
            case 1:
                run << boundOutput("SUMMARY", {{"content", "## 总结\n- 失眠两周\n- 情绪低落"}});
                break;
            case 2:
                run << boundOutput("SYMPTOMS",
                                   {{"details", Json::array({{{"name", "失眠"}},
                                                             {{"name", "食欲下降"}},
                                                             {{"name", "兴趣减退"}}})}});
                break;
            case 3:
                run << boundOutput(
                    "DIAGNOSIS",
                    {{"diagnoses", Json::array({{{"name", "抑郁发作"}}})},
                     {"differentialDiagnoses", Json::array({{{"name", "焦虑障碍"}}})}});
                break;
            default:
                run << boundOutput("CHIEF_COMPLAINT",
                                   {{"content", "失眠、情绪低落两周"},
                                    {"schemaName", "CHIEF_COMPLAINT"},
                                    {"advices", Json::array({"建议复查睡眠", "评估自杀风险"})}});
                break;
        }
        run << models::AgentProcessMessage::fromJson(
            {{"eventType", "ActionExecutionResultEvent"},
             {"data",
              {{"action", action},
               {"actionStatus", {{"runningTime", "1s"}, {"status", "ok"}}},
               {"runningTime", "1s"}}}});
    }
    return run;
}

void BM_ResultCardBuildLayOutPaint(benchmark::State& state) {
    const QList<models::AgentProcessMessage> run = finishedRun();
    QImage frame(800, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto card = std::make_unique<widgets::AgentResultCard>(run, 800, nullptr);
        const int height = card->heightForWidth(800);
        card->resize(800, height);
        card->render(&frame, QPoint(), QRegion(0, 0, 800, 600));
        state.PauseTiming();
        card.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ResultCardBuildLayOutPaint)->Unit(benchmark::kMillisecond);

// The stand-in's seeded run: one output of every card family, the page layout with its 200-row
// table, chart and diagrams, the profile and the plan.
void BM_SeededRunResultCard(benchmark::State& state) {
    const Json messages = devserver::agentRunMessages(QStringLiteral("clinical_run"));
    models::AgentReadyMessage run = models::AgentReadyMessage::fromJson(messages.front());
    for (size_t i = 1; i < messages.size(); ++i) {
        run.append(models::AgentProcessMessage::fromJson(messages[i]));
    }
    const QStringList outputs = {QStringLiteral("ObjectBoundEvent"),
                                 QStringLiteral("LlmResponseEvent")};
    QImage frame(800, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto card =
            std::make_unique<widgets::AgentResultCard>(run.processes, 800, nullptr, outputs);
        const int height = card->heightForWidth(800);
        card->resize(800, height);
        card->render(&frame, QPoint(), QRegion(0, 0, 800, 600));
        state.PauseTiming();
        card.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SeededRunResultCard)->Unit(benchmark::kMillisecond);

void BM_ResultCardNewWidth(benchmark::State& state) {
    widgets::AgentResultCard card(finishedRun(), 800, nullptr);
    card.resize(800, card.heightForWidth(800));
    QImage frame(1280, 800, QImage::Format_ARGB32_Premultiplied);
    int width = 700;
    for (auto _ : state) {
        width = width == 700 ? 1200 : 700;
        const int height = card.heightForWidth(width);
        card.resize(width, height);
        card.render(&frame, QPoint(), QRegion(0, 0, width, 800));
    }
}
BENCHMARK(BM_ResultCardNewWidth)->Unit(benchmark::kMillisecond);

// Events arrive one by one into the run and the card follows each; the counter is the p99 of
// one update.
void BM_ProcessTimelineUpdates(benchmark::State& state) {
    const int events = int(state.range(0));
    const Json action = {{"name", "a"}, {"description", "检索文献"}, {"canRerun", false}};
    QList<models::AgentProcessMessage> stream;
    for (int i = 0; i < events; ++i) {
        switch (i % 4) {
            case 0:
                stream << models::AgentProcessMessage::fromJson(
                    {{"eventType", "LlmRequestEvent"}, {"data", {{"prompt", "p"}}}});
                break;
            case 1:
                stream << models::AgentProcessMessage::fromJson(
                    {{"eventType", "LlmResponseEvent"}, {"data", {{"response", "r"}}}});
                break;
            case 2:
                stream << models::AgentProcessMessage::fromJson(
                    {{"eventType", "ActionExecutionStartEvent"}, {"data", {{"action", action}}}});
                break;
            default:
                stream << models::AgentProcessMessage::fromJson(
                    {{"eventType", "ProgressUpdateEvent"},
                     {"data", {{"goal", {{"name", "g"}, {"description", "d"}}}}}});
                break;
        }
    }
    std::vector<double> samples;
    for (auto _ : state) {
        models::AgentReadyMessage run;
        widgets::AgentProcessCard card(run.processes, 800);
        card.resize(800, 400);
        for (const auto& event : stream) {
            run.append(event);
            const auto start = std::chrono::steady_clock::now();
            card.setProcesses(run.processes);
            samples.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
    }
    percentile99(state, std::move(samples));
}
BENCHMARK(BM_ProcessTimelineUpdates)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
