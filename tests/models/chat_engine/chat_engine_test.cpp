#include "models/chat_engine/chat_engine.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QUuid>

#include "framework/config/application.h"
#include "framework/core/clock.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/completer.h"
#include "models/engine/flow_fixture.h"
#include "models/flow_test_host.h"
#include "support/run_task.h"

namespace {

using framework::Json;
using models::QuizExplainItemData;
using models::QuizResultMap;
using models::engine::ChatEngine;
using models::engine::ChatNodeInfo;
using models_test::chatFlow;
using models_test::FlowTestHost;
using testing_support::runTask;

constexpr qint64 kNow = 1767225600000;  // the fixed clock

// A settle callback that scores each dimension by the number of its answers and records what it
// was given.
struct LocalSettle {
    QList<QuizResultMap> calls;
    QList<qsizetype> nodeCounts;

    ChatEngine::SettleCallback callback() {
        return [this](QuizResultMap answers,
                      QList<ChatNodeInfo> nodes) -> QCoro::Task<QList<QuizExplainItemData>> {
            calls.append(answers);
            nodeCounts.append(nodes.size());
            QList<QuizExplainItemData> results;
            for (const auto& [dimId, list] : answers.entries()) {
                QuizExplainItemData result;
                result.dimId = dimId;
                result.originalTotal = 10;
                result.original = list.size();
                result.settleType = 1;
                results.append(result);
            }
            co_return results;
        };
    }
};

class ChatEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        framework::Clock::setFixed(QDateTime::fromMSecsSinceEpoch(kNow));
        toastHandle = framework::Application::on(
            framework::EventType::toast,
            [this](const QVariant& text) { toasts.append(text.toString()); }, true);
    }
    void TearDown() override {
        framework::Application::off(framework::EventType::toast, toastHandle);
        framework::Clock::setFixed(std::nullopt);
    }
    std::unique_ptr<FlowTestHost> host(const char* fixture, qint64 chatId = -1) {
        return std::make_unique<FlowTestHost>(chatFlow(QString::fromLatin1(fixture)), chatId,
                                              settle.callback());
    }
    static QStringList dimIds(const QuizResultMap& map) {
        QStringList ids;
        for (const auto& entry : map.entries()) ids.append(entry.first);
        return ids;
    }

    LocalSettle settle;
    QStringList toasts;
    framework::EventBus::Handle toastHandle = 0;
};

TEST_F(ChatEngineTest, RunsTheExampleFlow) {
    auto run = host("text_then_choice");
    EXPECT_EQ(run->engine->context.total, 1);
    EXPECT_FALSE(run->start());
    EXPECT_TRUE(run->published.isEmpty());

    EXPECT_TRUE(run->act("trigger_next"));
    ASSERT_EQ(run->published.size(), 1);
    EXPECT_EQ(run->published[0].payload.cmd, 11133);
    EXPECT_EQ(run->published[0].payload.type, -1);
    const Json text = run->last();
    EXPECT_EQ(text["type"], 400);
    EXPECT_EQ(text["content"], "欢迎参加测评");
    EXPECT_EQ(text["options"].dump(), R"([{"text":"继续","subtext":null,"type":"trigger_next",)"
                                      R"("key":null,"value":null,"action":null,"icon":null,)"
                                      R"("dimId":null,"required":null,"options":null}])");
    EXPECT_FALSE(QUuid::fromString(QString::fromStdString(text["id"].get<std::string>())).isNull());

    EXPECT_TRUE(run->act("trigger_next"));
    EXPECT_EQ(run->published.last().payload.cmd, 11163);
    const Json radio = run->last();
    EXPECT_EQ(radio["type"], 211);
    EXPECT_EQ(radio["cur"], 0);
    EXPECT_EQ(radio["total"], 1);
    EXPECT_EQ(radio["returnable"], false);
    EXPECT_EQ(radio["label"], "下一步");
    EXPECT_EQ(radio["author"]["sendObj"], 1);

    EXPECT_TRUE(run->choose(2));
    const Json end = run->last();
    EXPECT_EQ(end["type"], 400);
    EXPECT_EQ(end["text"], "恭喜完成🎉");
    EXPECT_EQ(end["options"][0]["text"], "结束");
    EXPECT_EQ(end["options"][0]["type"], "bye");
    EXPECT_EQ(end["showImg"], false);
    EXPECT_EQ(run->engine->context.index, 1);
    EXPECT_EQ(run->engine->context.scores.find(3)->score, 2.0);

    EXPECT_TRUE(run->act("bye"));
    const Json redirect = run->last();
    EXPECT_EQ(redirect["type"], 0);
    EXPECT_EQ(redirect["navigateBack"], true);
    EXPECT_EQ(redirect["id"], "");
    EXPECT_TRUE(run->engine->context.scores.isEmpty());
    EXPECT_EQ(run->engine->context.index, 0);
}

TEST_F(ChatEngineTest, PerChatEventsFollowTheChatTopic) {
    const QString chatTopic = framework::EventType::onSocketMsg + QStringLiteral("11");
    for (qint64 chatId : {-1, 0, 42}) {
        SCOPED_TRACE(chatId);
        auto run = host("text_then_choice", chatId);
        run->start();
        run->act("trigger_next");
        QStringList events;
        for (const auto& p : run->published) events.append(p.event);
        if (chatId > 0) {
            EXPECT_EQ(events, (QStringList{chatTopic, QStringLiteral("onSocketMsg_11_42")}));
            EXPECT_EQ(run->published[0].payload, run->published[1].payload);
        } else {
            EXPECT_EQ(events, QStringList{chatTopic});
        }
    }
}

TEST_F(ChatEngineTest, GuidesSettlesAndReports) {
    auto run = host("settle_report");
    run->start();
    ASSERT_TRUE(run->act("trigger_next"));
    EXPECT_EQ(run->last()["nodeId"], 3);
    EXPECT_EQ(run->last()["info"]["guidelines"], "请根据最近两周的情况作答");
    ASSERT_TRUE(run->choose(1));
    EXPECT_EQ(run->last()["nodeId"], 4);
    EXPECT_EQ(run->last()["info"]["guidelines"], "请根据最近两周的情况作答");
    EXPECT_EQ(run->last()["cur"], 1);
    EXPECT_EQ(run->last()["returnable"], true);
    ASSERT_TRUE(run->choose(3));
    ASSERT_TRUE(run->choose(0));

    ASSERT_EQ(settle.calls.size(), 1);
    EXPECT_EQ(dimIds(settle.calls[0]), (QStringList{"A", "B"}));
    EXPECT_EQ(settle.calls[0].find("A")->size(), 2);
    EXPECT_EQ(settle.nodeCounts[0], 8);
    const Json report = run->last();
    EXPECT_EQ(report["type"], 202);
    EXPECT_EQ(report["mode"], 2);
    EXPECT_EQ(report["showScoreBar"], true);
    EXPECT_EQ(report["jsonId"], 77);
    ASSERT_EQ(report["dims"].size(), 2u);
    EXPECT_EQ(report["dims"][0]["dimId"], "A");
    EXPECT_EQ(report["dims"][0]["original"], 2);
    EXPECT_EQ(run->engine->context.results.size(), 2);

    // A start node clears the guideline again.
    EXPECT_FALSE(runTask(run->engine->startNext(*run->engine->flowInfo.nodes.find(1))));
    EXPECT_TRUE(run->engine->context.guidelines.isEmpty());
}

TEST_F(ChatEngineTest, FinishHandsOverTheAnswerSheet) {
    auto run = host("settle_report_finish");
    run->start();
    run->act("trigger_next");
    run->choose(1);
    run->choose(2);
    ASSERT_TRUE(run->choose(3));  // settles and shows the report
    EXPECT_EQ(run->last()["type"], 202);
    const qsizetype before = run->published.size();
    EXPECT_FALSE(run->act("trigger_next"));  // the finish node publishes nothing
    EXPECT_EQ(run->published.size(), before);
    ASSERT_EQ(run->finished.size(), 1);
    EXPECT_EQ(run->finished[0].scores.size(), 3);
    EXPECT_EQ(run->finished[0].results.size(), 2);
    EXPECT_EQ(dimIds(run->finished[0].resultMap), (QStringList{"A", "B"}));
    EXPECT_TRUE(run->finished[0].toString().startsWith(u"QuizResultSaveItem{scores: {3: {"));
    EXPECT_TRUE(run->act("trigger_next"));
    EXPECT_EQ(run->last()["text"], "恭喜完成🎉");
}

TEST_F(ChatEngineTest, BackStepsReturnToTheEarlierQuestion) {
    auto run = host("back_steps");
    run->start();
    run->act("trigger_next");
    EXPECT_FALSE(run->act("trigger_back", QStringLiteral("2")));
    run->choose(0);            // question 2 → text 3
    run->act("trigger_next");  // question 4
    EXPECT_EQ(run->last()["nodeId"], 4);
    EXPECT_EQ(run->engine->context.index, 1);
    const qsizetype before = run->published.size();

    EXPECT_TRUE(run->act("trigger_back", QStringLiteral("4")));
    EXPECT_EQ(run->published.size(), before + 1);
    EXPECT_EQ(run->last()["nodeId"], 2);
    EXPECT_EQ(run->engine->context.index, 0);
    EXPECT_FALSE(run->engine->context.scores.contains(2));
    EXPECT_TRUE(run->choose(1));
    EXPECT_EQ(run->engine->context.scores.find(2)->index, 1);

    for (const char* value : {"abc", "", "4.5"}) {
        EXPECT_FALSE(run->act("trigger_back", QString::fromLatin1(value))) << value;
    }
    EXPECT_FALSE(run->act("trigger_back"));
}

TEST_F(ChatEngineTest, OtherActions) {
    auto run = host("back_steps");
    run->start();
    run->act("trigger_next");
    const qsizetype before = run->published.size();
    EXPECT_TRUE(run->act("trigger_refresh"));
    EXPECT_FALSE(run->act("foo"));
    EXPECT_EQ(run->published.size(), before);

    // An empty or non-JSON answer records nothing and still moves on.
    EXPECT_TRUE(run->act("next_ques", QString()));
    EXPECT_EQ(run->last()["nodeId"], 3);
    EXPECT_TRUE(run->engine->context.scores.isEmpty());
    EXPECT_TRUE(run->act("trigger_next"));
    EXPECT_TRUE(run->act("next_ques", QStringLiteral("not json")));
    EXPECT_EQ(run->last()["nodeId"], 5);
}

TEST_F(ChatEngineTest, ARepeatedAnswerIsRefusedWithAToast) {
    auto run = host("cycle");
    run->start();
    run->act("trigger_next");
    EXPECT_TRUE(run->choose(0));  // 2 → 3
    EXPECT_TRUE(run->choose(0));  // 3 → 2 again: the engine's own walk goes round
    EXPECT_EQ(run->last()["nodeId"], 2);
    const qsizetype before = run->published.size();
    EXPECT_FALSE(run->choose(1));
    EXPECT_EQ(toasts, QStringList{"发生未知错误,请退出重试~"});
    EXPECT_EQ(run->published.size(), before);
    EXPECT_EQ(run->engine->flowInfo.current()->id, 2);
}

TEST_F(ChatEngineTest, AnAnswerThatIsNoRecordFailsAndChangesNothing) {
    auto run = host("text_then_choice");
    run->start();
    run->act("trigger_next");
    run->act("trigger_next");
    for (const char* value : {"[1]", R"({"nodeId": "3", "dimId": "A", "score": 1})",
                              R"({"nodeId": 3, "score": 1})", "7"}) {
        SCOPED_TRACE(value);
        EXPECT_THROW(run->act("next_ques", QString::fromLatin1(value)), framework::JsonTypeError);
        EXPECT_TRUE(run->engine->context.scores.isEmpty());
        EXPECT_EQ(run->engine->flowInfo.current()->id, 3);
    }
}

TEST_F(ChatEngineTest, ExercisesCarryTheirIdsAndMarks) {
    auto run = host("exercises", 42);
    run->start();
    run->act("trigger_next");
    const Json breath = run->last();
    EXPECT_EQ(breath["type"], 129);
    EXPECT_EQ(breath["tplId"], -1);
    EXPECT_FALSE(breath.contains("nodeId"));
    EXPECT_EQ(breath["timestamp"], nullptr);

    run->act("trigger_next");
    const Json resting = run->last();
    EXPECT_EQ(resting["type"], 144);
    EXPECT_EQ(resting["chatId"], 42);
    EXPECT_EQ(resting["nodeId"], 3);
    EXPECT_EQ(resting["timestamp"], kNow);

    run->act("trigger_next");
    EXPECT_EQ(run->last()["type"], 221);
    EXPECT_EQ(run->last()["info"]["left"]["end"], 9);

    run->act("trigger_next");
    const Json report = run->last();
    EXPECT_EQ(report["type"], 531);
    QStringList marks;
    for (const Json& mark : report["marks"]) {
        marks.append(QString::number(mark["type"].get<int>()) + u':' +
                     QString::fromStdString(mark["text"].get<std::string>()));
        EXPECT_EQ(mark["timestamp"], kNow);
    }
    EXPECT_EQ(marks, (QStringList{"1:开始呼吸", "2:呼吸结束", "1:开始静息", "2:静息结束",
                                  "1:开始心算", "2:心算结束"}));

    run->act("trigger_next");
    const Json end = run->last();
    EXPECT_EQ(end["options"][0]["text"], "完成");
    EXPECT_EQ(end["showImg"], true);
    EXPECT_EQ(end["img"], "http://127.0.0.1:8080/icons/emoji/emoji-84.svg");
}

TEST_F(ChatEngineTest, ADanglingConnectionKeepsTheCursor) {
    auto run = host("dangling");
    run->start();
    EXPECT_TRUE(run->act("trigger_next"));
    EXPECT_FALSE(run->act("trigger_next"));
    EXPECT_EQ(run->engine->flowInfo.current()->id, 2);
    EXPECT_FALSE(run->act("trigger_next"));
    EXPECT_EQ(run->published.size(), 1);
}

TEST_F(ChatEngineTest, NullInsideDataRuns) {
    auto run = host("null_in_data");
    run->start();
    EXPECT_TRUE(run->act("trigger_next"));
    EXPECT_EQ(run->last()["info"]["guidelines"], nullptr);
    EXPECT_EQ(run->last()["info"]["key"], "");
}

// Settles only when the test completes the pending call.
struct HeldSettle {
    QList<framework::Completer<bool>> pending;
    int calls = 0;
    bool fail = false;

    ChatEngine::SettleCallback callback() {
        return
            [this](QuizResultMap, QList<ChatNodeInfo>) -> QCoro::Task<QList<QuizExplainItemData>> {
                ++calls;
                framework::Completer<bool> done;
                pending.append(done);
                const bool ok = co_await done.future();
                if (!ok) throw std::runtime_error("settle failed");
                QuizExplainItemData result;
                result.dimId = QStringLiteral("A");
                co_return QList<QuizExplainItemData>{result};
            };
    }
};

// Answers the three questions of the settle fixture but the last.
void answerAllButLast(FlowTestHost& run) {
    run.start();
    run.act("trigger_next");
    run.choose(0);
    run.choose(0);
}

TEST_F(ChatEngineTest, OverlappingActionsRunOneAfterTheOther) {
    HeldSettle held;
    FlowTestHost run(chatFlow("settle_report"), -1, held.callback());
    answerAllButLast(run);
    QCoro::Task<bool> first = run.engine->userAction(
        "next_ques", QStringLiteral(R"({"nodeId": 5, "dimId": "A", "score": 1})"));
    QCoro::Task<bool> second = run.engine->userAction("trigger_next");
    ASSERT_EQ(held.pending.size(), 1);
    const qsizetype before = run.published.size();
    held.pending[0].complete(true);
    EXPECT_TRUE(runTask(std::move(first)));
    EXPECT_TRUE(runTask(std::move(second)));
    EXPECT_EQ(held.calls, 1);
    ASSERT_EQ(run.published.size(), before + 2);
    EXPECT_EQ(run.messages()[before]["type"], 202);
    EXPECT_EQ(run.messages()[before + 1]["text"], "恭喜完成🎉");
}

// Settles with what it is given and fails the first `failures` calls.
struct FailingSettle {
    int failures = 1;
    QList<qsizetype> answerCounts;

    ChatEngine::SettleCallback callback() {
        return [this](QuizResultMap answers,
                      QList<ChatNodeInfo>) -> QCoro::Task<QList<QuizExplainItemData>> {
            qsizetype count = 0;
            for (const auto& entry : answers.entries()) count += entry.second.size();
            answerCounts.append(count);
            if (failures-- > 0) throw std::runtime_error("settle failed");
            QuizExplainItemData result;
            result.dimId = QStringLiteral("A");
            co_return QList<QuizExplainItemData>{result};
        };
    }
};

TEST_F(ChatEngineTest, AFailedSettleKeepsTheLastAnswerForTheRetry) {
    const QString answer = QStringLiteral(R"({"nodeId": 5, "dimId": "A", "score": 1})");
    for (const char* retry : {"trigger_next", "next_ques"}) {
        SCOPED_TRACE(retry);
        FailingSettle failing;
        FlowTestHost run(chatFlow("settle_report"), -1, failing.callback());
        answerAllButLast(run);
        EXPECT_THROW(run.act("next_ques", answer), std::runtime_error);
        EXPECT_EQ(run.engine->flowInfo.current()->id, 5);
        EXPECT_TRUE(run.engine->context.scores.contains(5));
        EXPECT_EQ(run.engine->context.index, 3);

        EXPECT_TRUE(run.act(QString::fromLatin1(retry), answer));
        EXPECT_EQ(run.last()["type"], 202);
        EXPECT_EQ(failing.answerCounts, (QList<qsizetype>{3, 3}));
        EXPECT_EQ(run.engine->context.index, 3);
        EXPECT_TRUE(toasts.isEmpty());
    }
}

TEST_F(ChatEngineTest,
       AfterAFailedStepRefreshShowsTheQuestionAgainAndANewAnswerReplacesTheKeptOne) {
    FailingSettle failing;
    FlowTestHost run(chatFlow("settle_report"), -1, failing.callback());
    answerAllButLast(run);
    EXPECT_THROW(run.act("next_ques", QStringLiteral(R"({"nodeId": 5, "dimId": "A", "score": 1})")),
                 std::runtime_error);
    const qsizetype before = run.published.size();
    EXPECT_TRUE(run.act("trigger_refresh"));
    ASSERT_EQ(run.published.size(), before + 1);
    EXPECT_EQ(run.last()["nodeId"], 5);
    EXPECT_TRUE(run.act("next_ques", QStringLiteral(R"({"nodeId": 5, "dimId": "A", "score": 3})")));
    EXPECT_EQ(run.last()["type"], 202);
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_EQ(run.engine->context.scores.find(5)->score, 3.0);
    EXPECT_EQ(run.engine->context.index, 3);
    // Once a step succeeded, "trigger_refresh" does nothing again.
    const qsizetype shown = run.published.size();
    EXPECT_TRUE(run.act("trigger_refresh"));
    EXPECT_EQ(run.published.size(), shown);
}

TEST_F(ChatEngineTest, AFailedFinishLeavesTheReportToShowAgainAndFinishOnceMore) {
    int failures = 1;
    QList<models::QuizResultSaveItem> saved;
    FlowTestHost run(chatFlow("settle_report_finish"), -1, settle.callback(),
                     [&](models::QuizResultSaveItem sheet) -> QCoro::Task<> {
                         if (failures-- > 0) throw std::runtime_error("save failed");
                         saved.append(std::move(sheet));
                         co_return;
                     });
    run.start();
    run.act("trigger_next");
    run.choose(1);
    run.choose(2);
    ASSERT_TRUE(run.choose(3));
    EXPECT_THROW(run.act("trigger_next"), std::runtime_error);
    EXPECT_EQ(run.engine->flowInfo.current()->id, 7);
    EXPECT_TRUE(run.act("trigger_refresh"));
    EXPECT_EQ(run.last()["type"], 202);
    EXPECT_FALSE(run.act("trigger_next"));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].scores.size(), 3);
    EXPECT_TRUE(run.act("trigger_next"));
    EXPECT_EQ(run.last()["text"], "恭喜完成🎉");
}

// A flow of one chain: each node of `types` in order, ids from 1.
models::engine::ChatFlowInfo chain(const QList<qint64>& types, qint64 loopBackTo = 0) {
    Json nodes = Json::object();
    for (qsizetype i = 0; i < types.size(); ++i) {
        const qint64 id = i + 1;
        Json data{{"text", "节点 " + std::to_string(id)}, {"nodeId", id}, {"nodeType", types[i]}};
        if (types[i] == 209) {
            data.update(
                {{"dimId", "A"},
                 {"jsonId", 1},
                 {"options",
                  Json::array({{{"nodeId", 100}, {"text", "是"}, {"score", 1}, {"index", 0}}})}});
        }
        if (types[i] == 308 || types[i] == 351) data["dims"] = Json::array();
        if (types[i] == 351) data.update({{"jsonId", 1}, {"img", ""}});
        const qint64 next = i + 1 < types.size() ? id + 1 : loopBackTo;
        nodes[std::to_string(id)] = {
            {"id", id},
            {"name", ""},
            {"label", ""},
            {"data", data},
            {"inputs",
             i == 0 ? Json() : Json{{"chatPre", {{"connections", {{{"node", id - 1}}}}}}}},
            {"outputs",
             next > 0 ? Json{{"chatNext", {{"connections", {{{"node", next}}}}}}} : Json()}};
    }
    return models::engine::ChatFlowInfo::fromJson(Json{{"id", "chain"}, {"nodes", nodes}});
}

TEST_F(ChatEngineTest, GuideCyclesAndLongGuideChainsEndTheStep) {
    {
        SCOPED_TRACE("two guides in a cycle");
        FlowTestHost run(chain({115, 334, 334}, 2), -1, settle.callback());
        run.start();
        EXPECT_FALSE(run.act("trigger_next"));
        EXPECT_TRUE(run.published.isEmpty());
    }
    {
        SCOPED_TRACE("3,000 guides in a row");
        QList<qint64> types{115};
        for (int i = 0; i < 3000; ++i) types.append(334);
        types.append(209);
        FlowTestHost run(chain(types), -1, settle.callback());
        run.start();
        ASSERT_TRUE(run.act("trigger_next"));
        EXPECT_EQ(run.last()["nodeId"], 3002);
        EXPECT_EQ(run.last()["info"]["guidelines"], "节点 3001");
    }
}

TEST_F(ChatEngineTest, SettlesInARowEachSettleAndTheStepEnds) {
    FlowTestHost run(chain({115, 209, 308, 308, 308, 351}), -1, settle.callback());
    run.start();
    run.act("trigger_next");
    ASSERT_TRUE(run.choose(0));
    EXPECT_EQ(settle.calls.size(), 3);
    EXPECT_EQ(run.last()["type"], 202);
    EXPECT_EQ(run.last()["dims"].size(), 1u);
}

TEST_F(ChatEngineTest, AClosedEnginePublishesNothingAfterItsSettleReturns) {
    HeldSettle held;
    FlowTestHost run(chatFlow("settle_report"), -1, held.callback());
    answerAllButLast(run);
    QCoro::Task<bool> pending = run.engine->userAction(
        "next_ques", QStringLiteral(R"({"nodeId": 5, "dimId": "A", "score": 1})"));
    QCoro::Task<bool> queued = run.engine->userAction("trigger_next");
    const qsizetype before = run.published.size();
    std::weak_ptr<ChatEngine> weak = run.engine;
    run.engine->close();
    held.pending[0].complete(true);
    EXPECT_FALSE(runTask(std::move(pending)));
    EXPECT_FALSE(runTask(std::move(queued)));
    EXPECT_EQ(run.published.size(), before);
    EXPECT_TRUE(run.engine->context.results.isEmpty());
    EXPECT_FALSE(weak.expired());
}

}  // namespace
