// The questionnaire flow model and the local engine over real records and the real bus: decoding
// a large flow, one answered step, and whole runs of growing length.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <QByteArray>
#include <QCoroTask>
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/core/event/socket_data.h"
#include "framework/core/json/json.h"
#include "framework/core/json/json_dom_document.h"
#include "models/chat_engine/chat_engine.h"

namespace {

using framework::Json;
using models::engine::ChatEngine;
using models::engine::ChatFlowContext;
using models::engine::ChatFlowInfo;
using models::engine::ChatNodeInfo;

// The data of node `id` of a mixed flow: mostly scored questions with five options, with text,
// guide, exercise and report nodes between them.
Json nodeData(qint64 id, qint64 type) {
    Json data = {{"text", "请根据最近两周的实际情况选择最符合的一项 " + std::to_string(id)},
                 {"nodeId", id},
                 {"nodeType", type}};
    switch (type) {
        case 209: {
            Json options = Json::array();
            for (int i = 0; i < 5; ++i) {
                options.push_back({{"nodeId", id * 10 + i},
                                   {"text", "选项 " + std::to_string(i) + " 有时如此，偶尔会这样"},
                                   {"score", i},
                                   {"index", i}});
            }
            data.update({{"key", "q" + std::to_string(id)},
                         {"jsonId", 7},
                         {"dimId", id % 3 == 0   ? "A"
                                   : id % 3 == 1 ? "B"
                                                 : "C"},
                         {"options", options}});
            break;
        }
        case 156:
            data.update({{"img", "http://127.0.0.1:8080/r.svg"}, {"seconds", 30}});
            break;
        case 308:
            data.update({{"dims", Json::array()}, {"showScoreBar", true}});
            break;
        case 351:
            data.update({{"jsonId", 7}, {"img", ""}, {"dims", Json::array()}});
            break;
        default:
            break;
    }
    return data;
}

// One chain start → body → end; `body` gives each node's type.
std::string flowText(const std::vector<qint64>& body) {
    std::vector<qint64> types = {115};
    types.insert(types.end(), body.begin(), body.end());
    types.push_back(116);
    Json nodes = Json::object();
    for (size_t i = 0; i < types.size(); ++i) {
        const qint64 id = qint64(i) + 1;
        Json node = {
            {"id", id}, {"name", "node"}, {"label", "label"}, {"data", nodeData(id, types[i])}};
        node["inputs"] =
            i == 0 ? Json(nullptr) : Json{{"chatPre", {{"connections", {{{"node", id - 1}}}}}}};
        node["outputs"] =
            i + 1 == types.size()
                ? Json(nullptr)
                : Json{{"chatNext", {{"connections", {{{"node", id + 1}}}}}}, {"funNext", nullptr}};
        nodes[std::to_string(id)] = std::move(node);
    }
    return Json{{"id", "bench"}, {"nodes", nodes}, {"chatFlowType", 7}}.dump();
}

std::vector<qint64> mixedBody(int count) {
    static const qint64 kCycle[] = {209, 209, 209, 101, 209, 334, 209, 156, 209, 142};
    std::vector<qint64> body;
    for (int i = 0; i < count; ++i) body.push_back(kCycle[i % 10]);
    return body;
}

std::vector<qint64> questions(int count, bool settled) {
    std::vector<qint64> body(size_t(count), 209);
    if (settled) {
        body.push_back(308);
        body.push_back(351);
    }
    return body;
}

Json parsed(const std::string& text) {
    return framework::json::parse(QByteArray::fromRawData(text.data(), qsizetype(text.size())));
}

template <class T>
T finished(QCoro::Task<T> task) {
    // Nothing here waits: the task has completed when the call returns.
    std::optional<T> out;
    [](QCoro::Task<T> t, std::optional<T>& result) -> QCoro::Task<> {
        result = co_await std::move(t);
    }(std::move(task), out);
    if (!out) std::abort();
    return *out;
}

ChatEngine::SettleCallback localSettle() {
    return [](models::QuizResultMap answers,
              QList<ChatNodeInfo>) -> QCoro::Task<QList<models::QuizExplainItemData>> {
        QList<models::QuizExplainItemData> results;
        for (const auto& [dimId, list] : answers.entries()) {
            models::QuizExplainItemData result;
            result.dimId = dimId;
            result.original = list.size();
            results.append(result);
        }
        co_return results;
    };
}

std::shared_ptr<ChatEngine> engineFor(const std::string& text) {
    ChatFlowInfo flow = ChatFlowInfo::fromJson(parsed(text));
    return std::make_shared<ChatEngine>(
        -1, ChatFlowContext(-1), std::move(flow),
        [](models::QuizResultSaveItem) -> QCoro::Task<> { co_return; }, localSettle());
}

// A listener that keeps what a chat view would: the last payload.
struct Recorder {
    Recorder() {
        handle = framework::Application::on(
            framework::EventType::onSocketMsg + QStringLiteral("11"),
            [this](const QVariant& v) {
                last = v.value<framework::SocketData>().data;
                ++count;
            },
            true);
    }
    ~Recorder() {
        framework::Application::off(framework::EventType::onSocketMsg + QStringLiteral("11"),
                                    handle);
    }
    Json last;
    qint64 count = 0;
    framework::EventBus::Handle handle = 0;
};

QString answerTo(const Json& question) {
    const Json answer = {{"nodeId", question["nodeId"]},
                         {"dimId", question["info"]["dimId"]},
                         {"score", 2},
                         {"index", 2}};
    return QString::fromStdString(answer.dump());
}

// A flow's text to its records, read from simdjson's tree.
void BM_DecodeLargeFlow(benchmark::State& state) {
    const std::string text = flowText(mixedBody(2000));
    for (auto _ : state) {
        const auto document = framework::json::DomDocument::parse(
            QByteArrayView(text.data(), qsizetype(text.size())));
        if (!document) std::abort();
        const ChatFlowInfo flow = ChatFlowInfo::fromDom(document->root());
        benchmark::DoNotOptimize(flow.checkAllNodesSupported());
        benchmark::DoNotOptimize(flow.currentBranchNodesCount());
    }
    state.counters["bytes"] = double(text.size());
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(text.size()));
}
BENCHMARK(BM_DecodeLargeFlow)->Unit(benchmark::kMillisecond);

// The records of a flow already parsed as Json, as a gateway frame's start message carries it.
void BM_DecodeParsedFlow(benchmark::State& state) {
    const Json flowJson = parsed(flowText(mixedBody(2000)));
    for (auto _ : state) {
        const ChatFlowInfo flow = ChatFlowInfo::fromJson(flowJson);
        benchmark::DoNotOptimize(flow.checkAllNodesSupported());
    }
}
BENCHMARK(BM_DecodeParsedFlow)->Unit(benchmark::kMillisecond);

// "next_ques" to the published next question on a 500-question flow; p99 of the steps.
void BM_AnsweredStep(benchmark::State& state) {
    const std::string text = flowText(questions(500, false));
    Recorder recorder;
    std::shared_ptr<ChatEngine> engine;
    std::vector<double> micros;
    const auto restart = [&] {
        if (engine) engine->close();
        engine = engineFor(text);
        finished(engine->startNext());
        finished(engine->userAction(QStringLiteral("trigger_next")));
    };
    restart();
    for (auto _ : state) {
        if (recorder.last["type"] != 211) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        const QString answer = answerTo(recorder.last);
        const auto begin = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(finished(engine->userAction(QStringLiteral("next_ques"), answer)));
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin)
                .count());
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["p50_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
}
BENCHMARK(BM_AnsweredStep)->Unit(benchmark::kMicrosecond);

// A whole run, settled locally; the time per answer must not grow with the flow's length.
void BM_WholeRun(benchmark::State& state) {
    const int count = int(state.range(0));
    const std::string text = flowText(questions(count, true));
    Recorder recorder;
    for (auto _ : state) {
        state.PauseTiming();
        std::shared_ptr<ChatEngine> engine = engineFor(text);
        state.ResumeTiming();
        finished(engine->startNext());
        finished(engine->userAction(QStringLiteral("trigger_next")));
        while (recorder.last["type"] == 211) {
            finished(engine->userAction(QStringLiteral("next_ques"), answerTo(recorder.last)));
        }
        if (recorder.last["type"] != 202) std::abort();
        engine->close();
    }
    state.counters["per_answer"] =
        benchmark::Counter(double(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WholeRun)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

// The JSON parse alone, the floor of the decode above.
void BM_ParseLargeFlow(benchmark::State& state) {
    const std::string text = flowText(mixedBody(2000));
    for (auto _ : state) benchmark::DoNotOptimize(parsed(text));
}
BENCHMARK(BM_ParseLargeFlow)->Unit(benchmark::kMillisecond);

// simdjson's own parse of the same text, without building a Json: the decode above is held to a
// small multiple of it.
void BM_SimdjsonParseLargeFlow(benchmark::State& state) {
    const simdjson::padded_string text(flowText(mixedBody(2000)));
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(text).get(root)) std::abort();
        benchmark::DoNotOptimize(root);
    }
}
BENCHMARK(BM_SimdjsonParseLargeFlow)->Unit(benchmark::kMillisecond);

// Parsing a flow and finding each of its nodes by key: the cost per node must not grow with the
// number of nodes.
void BM_ParseAndWalkNodes(benchmark::State& state) {
    const int count = int(state.range(0));
    const std::string text = flowText(mixedBody(count));
    for (auto _ : state) {
        const Json flow = parsed(text);
        const Json& nodes = flow["nodes"];
        qint64 sum = 0;
        for (int id = 1; id <= count + 2; ++id) {
            sum += nodes.find(std::to_string(id))->at("data").at("nodeId").get<qint64>();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["per_node"] =
        benchmark::Counter(double(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParseAndWalkNodes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// simdjson's own parse of the same texts, without building a Json: the growth of the walk above
// for ten times the nodes is held to a little over this one's.
void BM_SimdjsonParseNodes(benchmark::State& state) {
    const simdjson::padded_string text(flowText(mixedBody(int(state.range(0)))));
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(text).get(root)) std::abort();
        benchmark::DoNotOptimize(root);
    }
}
BENCHMARK(BM_SimdjsonParseNodes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
