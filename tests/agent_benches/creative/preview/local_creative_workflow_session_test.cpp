#include "agent_benches/creative/preview/local_creative_workflow_session.h"

#include <gtest/gtest.h>

#include <functional>

#include "agent_benches/creative/creative_spec_fixtures.h"
#include "agent_benches/creative/graph/creative_bench_compiler.h"
#include "agent_benches/creative/preview/creative_workflow_errors.h"

namespace agent_benches {
namespace {

using namespace creative_fixtures;

std::unique_ptr<LocalCreativeWorkflowSession> opened(const Json& graph) {
    CreativeWorkflowSessionOpenResult result = LocalCreativeWorkflowSession::open(graph);
    EXPECT_TRUE(result.issues.isEmpty());
    return std::move(result.session);
}

QString stateErrorOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const CreativeWorkflowStateError& e) {
        return e.code();
    }
    return QStringLiteral("no error");
}

QString argumentErrorOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const CreativeWorkflowArgumentError& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("accepted");
}

// Starts and walks to the node with that id, answering every interactive node on the way.
void walkTo(LocalCreativeWorkflowSession& session, qint64 id) {
    session.start();
    const QMap<qint64, CreativeWorkflowAnswer> answers{
        {1003, {"mood", "v1"}},
        {1005, {"habits", Json::array({"v2"})}},
        {1009, {"stress", 0.5}},
        {1011, {"visit", "2026-03-01"}},
    };
    while (session.activeNode().id != id) {
        if (answers.contains(session.activeNode().id)) {
            session.answer(answers[session.activeNode().id]);
        }
        session.next();
    }
}

TEST(LocalCreativeWorkflowSessionTest, InvalidGraphOpensNoSession) {
    Json graph = everyKindGraph();
    graph["nodes"]["1001"]["data"]["text"] = " ";
    const CreativeWorkflowSessionOpenResult result = LocalCreativeWorkflowSession::open(graph);
    EXPECT_FALSE(result.session);
    EXPECT_FALSE(result.issues.isEmpty());
}

TEST(LocalCreativeWorkflowSessionTest, StartAndEndOnlyCompletesOnNext) {
    const Json graph = Json::parse(R"({"id":"g","nodes":{
        "1":{"id":1,"data":{"nodeId":1,"nodeType":115,"text":"开始"},"inputs":{},
             "outputs":{"chatNext":{"connections":[{"node":2}]}}},
        "2":{"id":2,"data":{"nodeId":2,"nodeType":116,"text":"结束"},
             "inputs":{"chatPre":{"connections":[{"node":1}]}},
             "outputs":{"chatNext":{"connections":[]}}}}})");
    auto session = opened(graph);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->snapshot().nodeId, 1);
    session->start();
    EXPECT_EQ(session->activeNode().nodeType, 116);
    session->next();
    EXPECT_TRUE(session->snapshot().completed);
    EXPECT_EQ(session->snapshot().nodeId, 2);
    EXPECT_EQ(session->digest().size(), 64);
}

TEST(LocalCreativeWorkflowSessionTest, StateTableFromStartToCompletedAndBack) {
    auto session = opened(everyKindGraph());
    EXPECT_EQ(stateErrorOf([&] { session->next(); }), "session_not_started");
    EXPECT_EQ(stateErrorOf([&] { session->back(); }), "session_not_started");
    session->start();
    session->start();
    EXPECT_EQ(session->activeNode().id, 1001);
    session->back();
    EXPECT_EQ(session->activeNode().id, 1001) << "back never returns to the start node";

    walkTo(*session, 1013);
    session->next();
    const CreativeWorkflowSnapshot done = session->snapshot();
    EXPECT_TRUE(done.completed);
    EXPECT_EQ(done.nodeId, 1013);
    EXPECT_EQ(done.answers.value("mood"), "v1");
    session->next();
    EXPECT_TRUE(session->snapshot().completed) << "next after completion does nothing";

    session->back();
    EXPECT_FALSE(session->snapshot().completed);
    EXPECT_EQ(session->activeNode().id, 1012);
    session->next();
    EXPECT_EQ(session->activeNode().id, 1013);
    EXPECT_FALSE(session->snapshot().completed);
    session->next();
    EXPECT_TRUE(session->snapshot().completed);

    session->reset();
    EXPECT_EQ(session->snapshot().nodeId, 1000);
    EXPECT_TRUE(session->snapshot().answers.isEmpty());
    EXPECT_FALSE(session->snapshot().completed);
    EXPECT_EQ(stateErrorOf([&] { session->next(); }), "session_not_started");
}

TEST(LocalCreativeWorkflowSessionTest, DisposedSessionRefusesAllButItsGetters) {
    auto session = opened(everyKindGraph());
    walkTo(*session, 1005);
    session->dispose();
    session->dispose();
    const std::function<void()> operations[] = {
        [&] { session->start(); },
        [&] { session->next(); },
        [&] { session->back(); },
        [&] { session->reset(); },
        [&] {
            session->answer({"habits", Json::array({"v1"})});
        },
    };
    for (const auto& operation : operations) {
        EXPECT_EQ(stateErrorOf(operation), "session_disposed");
    }
    EXPECT_TRUE(session->snapshot().answers.isEmpty());
    EXPECT_EQ(session->activeNode().id, 1005);
}

TEST(LocalCreativeWorkflowSessionTest, AnswersAreCheckedAndNormalised) {
    const struct {
        const char* name;
        qint64 node;
        CreativeWorkflowAnswer answer;
        const char* refusal;  // nullptr: accepted
        Json stored;
    } cases[] = {
        {"single select", 1003, {"mood", "v2"}, nullptr, "v2"},
        {"single select outside the options", 1003, {"mood", "v9"}, "select_answer_invalid", {}},
        {"single select as a list",
         1003,
         {"mood", Json::array({"v1"})},
         "select_answer_invalid",
         {}},
        {"multi select, reversed with a repeat",
         1005,
         {"habits", Json::array({"v4", "v2", "v4", "v1"})},
         nullptr,
         Json::array({"v1", "v2", "v4"})},
        {"multi select outside the options",
         1005,
         {"habits", Json::array({"v1", "x"})},
         "multi_select_answer_invalid",
         {}},
        {"multi select, empty", 1005, {"habits", Json::array()}, nullptr, Json::array()},
        {"input untrimmed", 1007, {"note", "  一句话 "}, nullptr, "  一句话 "},
        {"input as a number", 1007, {"note", 3}, "input_answer_invalid", {}},
        {"slider on a step", 1009, {"stress", 0.3}, nullptr, 0.3},
        {"slider at its max", 1009, {"stress", 1}, nullptr, 1},
        {"slider between steps", 1009, {"stress", 0.35}, "slider_answer_invalid", {}},
        {"slider above its max", 1009, {"stress", 1.0000000001}, "slider_answer_invalid", {}},
        {"slider as text", 1009, {"stress", "0.3"}, "slider_answer_invalid", {}},
        {"date", 1011, {"visit", "2026-03-01"}, nullptr, "2026-03-01"},
        {"date and time", 1011, {"visit", "2026-03-01T08:30:00"}, nullptr, "2026-03-01T08:30:00"},
        {"no such day", 1011, {"visit", "2026-02-30"}, "date_answer_invalid", {}},
        {"not a date", 1011, {"visit", "昨天"}, "date_answer_invalid", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto session = opened(everyKindGraph());
        walkTo(*session, c.node);
        const QString outcome = argumentErrorOf([&] { session->answer(c.answer); });
        if (c.refusal) {
            EXPECT_EQ(outcome, c.refusal);
            EXPECT_FALSE(session->snapshot().answers.contains(c.answer.dataKey));
        } else {
            EXPECT_EQ(outcome, "accepted");
            EXPECT_EQ(session->snapshot().answers.value(c.answer.dataKey), c.stored);
        }
        EXPECT_EQ(session->activeNode().id, c.node) << "answering does not move the cursor";
    }
}

TEST(LocalCreativeWorkflowSessionTest, StepsOfAHalfAndInputLengthInCodePoints) {
    Json graph = everyKindGraph();
    Json& slider = graph["nodes"]["1009"]["data"];
    slider["min"] = 0;
    slider["max"] = 10;
    slider["step"] = 0.5;
    graph["nodes"]["1007"]["data"]["max"] = 3;
    auto session = opened(graph);
    walkTo(*session, 1007);
    EXPECT_EQ(argumentErrorOf([&] { session->answer({"note", "😀😀😀"}); }), "accepted");
    EXPECT_EQ(argumentErrorOf([&] { session->answer({"note", "😀😀😀😀"}); }), "input_answer_invalid");
    session->next();
    session->next();
    EXPECT_EQ(argumentErrorOf([&] { session->answer({"stress", 2.5}); }), "accepted");
    EXPECT_EQ(argumentErrorOf([&] { session->answer({"stress", 2.6}); }), "slider_answer_invalid");
}

TEST(LocalCreativeWorkflowSessionTest, RequiredAnswersHoldTheCursor) {
    auto session = opened(everyKindGraph());
    walkTo(*session, 1005);
    session->answer({"habits", Json::array()});
    EXPECT_EQ(stateErrorOf([&] { session->next(); }), "answer_required");
    EXPECT_EQ(session->activeNode().id, 1005);
    session->answer({"habits", Json::array({"v3"})});
    session->next();
    session->next();
    EXPECT_EQ(session->activeNode().id, 1007);
    EXPECT_EQ(stateErrorOf([&] { session->next(); }), "no error") << "the note is optional";

    Json graph = everyKindGraph();
    graph["nodes"]["1007"]["data"]["required"] = true;
    auto strict = opened(graph);
    walkTo(*strict, 1007);
    EXPECT_EQ(stateErrorOf([&] { strict->next(); }), "answer_required");
    strict->answer({"note", "   "});
    EXPECT_EQ(stateErrorOf([&] { strict->next(); }), "answer_required");
    EXPECT_EQ(strict->activeNode().id, 1007);
}

TEST(LocalCreativeWorkflowSessionTest, AnswerForAnotherNodeIsRefused) {
    auto session = opened(everyKindGraph());
    walkTo(*session, 1003);
    try {
        session->answer({"habits", Json::array({"v1"})});
        ADD_FAILURE() << "accepted";
    } catch (const CreativeWorkflowArgumentError& e) {
        EXPECT_EQ(e.name(), "dataKey");
        EXPECT_EQ(e.invalidValue(), "habits");
        EXPECT_STREQ(e.what(), "Answer does not match active node");
    }
    session->back();
    EXPECT_EQ(session->activeNode().id, 1002);
    EXPECT_EQ(argumentErrorOf([&] {
                  session->answer({"mood", "v1"});
              }),
              "Answer does not match active node");
    EXPECT_TRUE(session->snapshot().answers.isEmpty());
}

TEST(LocalCreativeWorkflowSessionTest, MalformedOptionsFailEveryAnswerWithATypeError) {
    Json graph = everyKindGraph();
    graph["nodes"]["1003"]["data"]["options"].push_back("v4");
    auto session = opened(graph);
    walkTo(*session, 1003);
    EXPECT_THROW(session->answer({"mood", "v1"}), CreativeWorkflowTypeError);
    EXPECT_TRUE(session->snapshot().answers.isEmpty());
}

}  // namespace
}  // namespace agent_benches
