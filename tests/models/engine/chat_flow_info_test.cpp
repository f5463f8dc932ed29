#include "models/engine/info/chat_flow_info.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include "devserver/fixtures/flow_fixtures.h"
#include "framework/core/json/json_dom_document.h"
#include "models/engine/flow_fixture.h"
#include "models/engine/info/nav_flow_info.h"
#include "models/json_literal.h"
#include "models/nodes/exercise_node_data.h"
#include "models/nodes/flow_step_node_data.h"
#include "models/nodes/navigation_node_data.h"
#include "models/nodes/quiz_node_data.h"

namespace {

using framework::Json;
using models::engine::ChatFlowInfo;
using models::engine::ChatNodeInfo;
using models::engine::NavFlowInfo;
using models_test::chatFlow;
using models_test::j;
using models_test::navFlow;

ChatNodeInfo graphNode(const char* data) {
    Json node = j(R"({"id": 1, "name": "n", "label": "l"})");
    node["data"] = j(data);
    return ChatNodeInfo::fromJson(node);
}

// A flow of nodes linked by their first connections, written as (id, nodeType, next ids).
Json flowJson(std::initializer_list<std::tuple<qint64, qint64, std::vector<qint64>>> nodes) {
    Json out = {{"id", "f"}, {"nodes", Json::object()}};
    QHash<qint64, bool> hasInput;
    for (const auto& [id, type, next] : nodes) {
        for (qint64 n : next) hasInput[n] = true;
    }
    for (const auto& [id, type, next] : nodes) {
        Json node = {{"id", id},
                     {"name", "n"},
                     {"label", "l"},
                     {"data", {{"text", "t"}, {"nodeId", id}, {"nodeType", type}}}};
        if (hasInput.value(id)) node["inputs"] = {{"chatPre", {{"connections", {{{"node", 0}}}}}}};
        Json connections = Json::array();
        for (qint64 n : next) connections.push_back({{"node", n}});
        if (!next.empty()) node["outputs"] = {{"chatNext", {{"connections", connections}}}};
        out["nodes"][std::to_string(id)] = node;
    }
    return out;
}

TEST(ChatNodeInfoTest, DispatchesByExactNodeType) {
    EXPECT_TRUE(dynamic_cast<models::TextNodeData*>(
        graphNode(R"({"text": "a", "nodeId": 1, "nodeType": 101})").getInfo().get()));
    EXPECT_TRUE(dynamic_cast<models::TextNodeData*>(
        graphNode(R"({"text": "a", "nodeId": 1, "nodeType": 142})").getInfo().get()));
    EXPECT_TRUE(dynamic_cast<models::RestingNodeData*>(
        graphNode(R"({"text": "r", "nodeId": 1, "nodeType": 156, "img": "", "seconds": 3})")
            .getInfo()
            .get()));
    const ChatNodeInfo untyped = graphNode(R"({"text": "a", "nodeId": 1})");
    EXPECT_EQ(untyped.nodeType(), 0);
    EXPECT_EQ(untyped.getInfo(), nullptr);
    for (const char* data : {R"({"text": "s", "nodeId": 1, "nodeType": 207})",
                             R"({"text": "s", "nodeId": 1, "nodeType": 999})",
                             R"({"text": "s", "nodeId": 1, "nodeType": null})"}) {
        EXPECT_EQ(graphNode(data).getInfo(), nullptr) << data;
    }
    EXPECT_THROW(graphNode(R"({"nodeId": 1, "nodeType": 101})").getInfo(),
                 framework::JsonTypeError);
    EXPECT_THROW(graphNode(R"({"text": "a", "nodeId": 1, "nodeType": "101"})").getInfo(),
                 framework::JsonTypeError);
}

TEST(ChatNodeInfoTest, EachRecordIsDecodedAfresh) {
    const ChatNodeInfo node =
        graphNode(R"({"text": "q", "nodeId": 1, "nodeType": 209, "jsonId": 1, "dimId": "A",
                      "options": []})");
    auto first = node.getInfo();
    static_cast<models::QuizRadioNodeData&>(*first).guidelines = QStringLiteral("changed");
    EXPECT_FALSE(static_cast<models::QuizRadioNodeData&>(*node.getInfo()).guidelines);
    EXPECT_FALSE(node.data.contains("guidelines"));
}

TEST(ChatNodeInfoTest, TextAndConnections) {
    EXPECT_EQ(graphNode(R"({"nodeType": 1})").text(), QStringLiteral("NaN"));
    EXPECT_EQ(graphNode(R"({"text": 12})").text(), QStringLiteral("12"));
    const ChatNodeInfo node = ChatNodeInfo::fromJson(
        j(R"({"id": 4.5, "name": "n", "label": "l", "data": {}, "inputs": {"chatPre": null},
             "outputs": {"chatNext": {"connections": []}, "funNext": {"connections": [
             {"node": 9, "port": "x"}]}}})"));
    EXPECT_EQ(node.id, 4);
    EXPECT_FALSE(node.hasInputs());
    EXPECT_FALSE(node.hasChatNext());
    EXPECT_EQ(
        node.toJson().dump(),
        R"({"id":4,"name":"n","label":"l","data":{},"inputs":{"chatPre":null},)"
        R"("outputs":{"chatNext":{"connections":[]},"funNext":{"connections":[{"node":9}]}}})");
    for (const char* bad : {R"({"id": 1, "name": "n", "label": "l"})",
                            R"({"id": 1, "name": "n", "label": "l", "data": []})",
                            R"({"id": 1, "name": "n", "data": {}})",
                            R"({"id": 1, "name": "n", "label": "l", "data": {},
                                "outputs": {"chatNext": {}}})"}) {
        EXPECT_THROW(ChatNodeInfo::fromJson(j(bad)), framework::JsonTypeError) << bad;
    }
}

TEST(ChatFlowInfoTest, DecodesInJsonOrderWithTheDefaultFlowType) {
    const ChatFlowInfo flow = chatFlow("non_numeric_order");
    EXPECT_EQ(flow.chatFlowType, 7);
    EXPECT_EQ(flow.nodes.ids(), (QList<qint64>{30, 10, 20}));
    EXPECT_EQ(flow.first().id, 30);
    EXPECT_EQ(navFlow("non_numeric_order").chatFlowType, 26);
    const Json encoded = flow.toJson();
    EXPECT_EQ(encoded["nodes"].begin().key(), "30");
    EXPECT_EQ(ChatFlowInfo::fromJson(encoded).toJson(), encoded);

    for (const char* bad : {R"({"nodes": {}})", R"({"id": "f"})",
                            R"({"id": "f", "nodes": {"x1": {"id": 1, "name": "n", "label": "l",
                                "data": {}}}})",
                            R"({"id": "f", "nodes": {"1": {"id": 1}}})"}) {
        EXPECT_THROW(ChatFlowInfo::fromJson(j(bad)), framework::JsonDecodeError) << bad;
    }
}

// What a decoder gives for a text: the record's encoding, or its error.
template <class Decode>
std::string outcome(Decode decode) {
    try {
        return decode().toJson().dump();
    } catch (const framework::JsonDecodeError& error) {
        return std::string("error ") + error.key() + ": " + error.what();
    }
}

TEST(ChatFlowInfoTest, TheTreeIsReadAsJsonIsRead) {
    std::vector<QByteArray> texts;
    for (const char* fixture : {"back_steps", "dangling", "null_in_data", "nav_flow",
                                "non_numeric_order", "settle_report", "side_branch"}) {
        texts.push_back(devserver::flowFixture(QString::fromLatin1(fixture)));
    }
    const char* node = R"({"id": 1, "name": "n", "label": "l", "data": {"nodeType": 101}})";
    for (const std::string& text : std::vector<std::string>{
             // Repeated keys: the first place, the last value; "01" is a second id 1.
             std::string(R"({"id": "a", "id": "f", "chatFlowType": 3, "nodes": {"2": )") + node +
                 R"(, "1": {"id": 1}, "2": )" + node + R"(, "1": )" + node + "}}",
             std::string(R"({"id": "f", "nodes": {"1": )") + node + R"(, "01": )" + node + "}}",
             std::string(R"({"id": "f", "chatFlowType": null, "nodes": {"1": )") + node + "}}",
             R"({"id": "f", "chatFlowType": 2.9e1, "nodes": {}})",
             R"({"id": "f", "chatFlowType": 18446744073709551615, "nodes": {}})",
             R"({"id": "f", "chatFlowType": "7", "nodes": {}})", R"({"id": null, "nodes": {}})",
             R"({"id": 1, "nodes": {}})", R"({"id": "f", "nodes": []})",
             R"({"id": "f", "nodes": {"x": {}}})", R"({"id": "f", "nodes": {"1": []}})",
             R"({"id": "f", "nodes": {"1": {"id": 1, "name": "n", "label": "l", "data": []}}})",
             R"({"id": "f", "nodes": {"1": {"id": 1, "name": "n", "label": "l", "data": {},
                 "inputs": {"chatPre": {"connections": [{"node": 1e300}]}}}}})",
             R"({"id": "f", "nodes": {"1": {"id": -1.5, "name": "n", "label": "l", "data": {
                 "options": [{"score": 1.0}, {"score": -0}], "big": 123456789012345678901},
                 "outputs": {"chatNext": {"connections": [{"node": 2}]}, "funNext": null}}}})",
             "[]", "\"f\""}) {
        texts.emplace_back(text.data(), qsizetype(text.size()));
    }
    for (const QByteArray& text : texts) {
        const auto document = framework::json::DomDocument::parse(text);
        ASSERT_TRUE(document) << text.toStdString();
        const Json parsed = framework::json::parse(text);
        EXPECT_EQ(outcome([&] { return ChatFlowInfo::fromDom(document->root()); }),
                  outcome([&] { return ChatFlowInfo::fromJson(parsed); }))
            << text.toStdString();
        EXPECT_EQ(outcome([&] { return ChatFlowInfo::fromDom(document->root()); }),
                  outcome([&] { return ChatFlowInfo::fromJson(Json(parsed)); }))
            << text.toStdString();
        EXPECT_EQ(outcome([&] { return NavFlowInfo::fromDom(document->root()); }),
                  outcome([&] { return NavFlowInfo::fromJson(parsed); }))
            << text.toStdString();
    }
}

TEST(ChatFlowInfoTest, FirstIsTheFirstNodeWithoutInputs) {
    const ChatFlowInfo two = ChatFlowInfo::fromJson(flowJson({{5, 101, {}}, {3, 101, {}}}));
    EXPECT_EQ(two.first().id, 5);
    ChatFlowInfo closed = ChatFlowInfo::fromJson(flowJson({{1, 101, {2}}, {2, 101, {1}}}));
    EXPECT_THROW(closed.first(), std::runtime_error);
    EXPECT_THROW(closed.nextChatNode(), std::runtime_error);
}

TEST(ChatFlowInfoTest, TheMainChainsQuestions) {
    // start → radio → fill → text → radio, and a select on a side branch of the first radio.
    const ChatFlowInfo flow = ChatFlowInfo::fromJson(flowJson({{1, 115, {2}},
                                                               {2, 209, {3, 6}},
                                                               {3, 213, {4}},
                                                               {4, 101, {5}},
                                                               {5, 209, {}},
                                                               {6, 200, {}}}));
    EXPECT_EQ(flow.executedNodeIdList(), (QList<qint64>{2, 3, 5}));
    EXPECT_FALSE(flow.isReturnable(2));
    EXPECT_TRUE(flow.isReturnable(3));
    EXPECT_TRUE(flow.isReturnable(5));
    EXPECT_FALSE(flow.isReturnable(6));
    EXPECT_FALSE(flow.isReturnable(0));
    EXPECT_EQ(flow.getBackExecutedNode(3)->id, 2);
    EXPECT_EQ(flow.getBackExecutedNode(5)->id, 3);
    EXPECT_EQ(flow.getBackExecutedNode(2), nullptr);
    EXPECT_EQ(flow.currentBranchNodesCount(), 4);
}

TEST(ChatFlowInfoTest, NextFollowsTheFirstConnectionAndKeepsTheCursorAtADanglingOne) {
    ChatFlowInfo side = chatFlow("side_branch");
    EXPECT_EQ(side.nextChatNode()->id, 1);
    EXPECT_EQ(side.nextChatNode()->id, 2);
    EXPECT_EQ(side.nextChatNode()->id, 3);

    ChatFlowInfo dangling = chatFlow("dangling");
    dangling.nextChatNode();
    EXPECT_EQ(dangling.nextChatNode()->id, 2);
    EXPECT_EQ(dangling.nextChatNode(), nullptr);
    EXPECT_EQ(dangling.current()->id, 2);
    EXPECT_EQ(dangling.nextChatNode(), nullptr);
    EXPECT_EQ(dangling.current()->id, 2);
}

TEST(ChatFlowInfoTest, WalksEndOnACycle) {
    ChatFlowInfo cycle = chatFlow("cycle");
    EXPECT_EQ(cycle.executedNodeIdList(), (QList<qint64>{2, 3}));
    EXPECT_EQ(cycle.getBackExecutedNode(3)->id, 2);
    EXPECT_EQ(cycle.currentBranchNodesCount(), 2);
    // The cursor itself may go round.
    cycle.setCurrent(3);
    EXPECT_EQ(cycle.nextChatNode()->id, 2);
}

TEST(ChatFlowInfoTest, LocalRunSupport) {
    EXPECT_TRUE(chatFlow("text_then_choice").checkAllNodesSupported());
    EXPECT_TRUE(chatFlow("exercises").checkAllNodesSupported());
    EXPECT_FALSE(chatFlow("settle_report_finish").checkAllNodesSupported());
    // A caller that saves the answer sheet itself runs the finish step, and only that one.
    EXPECT_TRUE(chatFlow("settle_report_finish").checkAllNodesSupported({328}));
    EXPECT_FALSE(chatFlow("side_branch").checkAllNodesSupported({328}));
    EXPECT_FALSE(chatFlow("no_node_type").checkAllNodesSupported());
    EXPECT_FALSE(chatFlow("side_branch").checkAllNodesSupported());
    EXPECT_FALSE(ChatFlowInfo::fromJson(j(R"({"id": "f", "nodes": {"1": {"id": 1, "name": "n",
        "label": "l", "data": {"nodeType": "115"}}}})"))
                     .checkAllNodesSupported());
    EXPECT_TRUE(ChatFlowInfo::fromJson(j(R"({"id": "f", "nodes": {}})")).checkAllNodesSupported());
}

TEST(ChatFlowInfoTest, NullInsideDataIsReadAsAbsent) {
    const ChatFlowInfo flow = chatFlow("null_in_data");
    EXPECT_EQ(flow.chatFlowType, 7);
    const auto record = flow.nodes.find(2)->getInfo();
    const auto* radio = dynamic_cast<models::QuizRadioNodeData*>(record.get());
    ASSERT_TRUE(radio);
    EXPECT_FALSE(radio->guidelines);
    EXPECT_TRUE(radio->key.isEmpty());
    // A required key that is null still fails its record.
    Json broken = flow.nodes.find(2)->toJson();
    broken["data"]["dimId"] = nullptr;
    EXPECT_THROW(ChatNodeInfo::fromJson(broken).getInfo(), framework::JsonTypeError);
}

TEST(NavFlowInfoTest, GroupsTheChainIntoCategories) {
    NavFlowInfo flow = navFlow("nav_flow");
    EXPECT_EQ(flow.getNodes().size(), 2);
    EXPECT_TRUE(flow.categories.isEmpty());
    flow.parseCategories();
    ASSERT_EQ(flow.categories.size(), 2);
    const auto ids = [](const models::NavCategoryNodeData& c) {
        QList<qint64> out;
        for (const models::NodeRecord& r : c.contentNodes) out.append(r->nodeId);
        return out;
    };
    EXPECT_EQ(flow.categories[0].text, QStringLiteral("分类 0"));
    EXPECT_EQ(ids(flow.categories[0]), (QList<qint64>{101, 209}));
    EXPECT_EQ(ids(flow.categories[1]), (QList<qint64>{116}));
    EXPECT_TRUE(dynamic_cast<models::QuizRadioNodeData*>(flow.categories[0].contentNodes[1].get()));

    NavFlowInfo none = navFlow("nav_flow_no_category");
    none.parseCategories();
    EXPECT_TRUE(none.categories.isEmpty());

    NavFlowInfo unknown = navFlow("nav_flow_unknown_node");
    EXPECT_THROW(unknown.parseCategories(), std::runtime_error);
}

TEST(NavFlowInfoTest, ACategoryChainThatCyclesEnds) {
    NavFlowInfo flow = NavFlowInfo::fromJson(flowJson({{1, 101, {2}}, {2, 101, {1}}}));
    Json category =
        j(R"({"text": "c", "nodeId": 9, "nodeType": 327, "fixedNodeId": 9, "index": 0})");
    models::NavCategoryNodeData c = models::NavCategoryNodeData::fromJson(category);
    flow.findCategoryList(*flow.nodes.find(1), c);
    EXPECT_EQ(c.contentNodes.size(), 1);
}

}  // namespace
