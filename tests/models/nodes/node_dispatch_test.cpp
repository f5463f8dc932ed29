// The generic node decoder and the agent, journey, collection and activity records it reaches:
// each case decodes a node map through BaseNodeData::fromJson, checks the class it chose and pins
// the exact encoding, or expects the decoding to fail.
#include <gtest/gtest.h>

#include <typeinfo>

#include "framework/theme/theme_tokens.h"
#include "models/journey/task_distribute_user_data.h"
#include "models/json_literal.h"
#include "models/nodes/agent_node_data.h"
#include "models/nodes/base_node_data.h"
#include "models/nodes/exercise_node_data.h"
#include "models/nodes/flow_step_node_data.h"
#include "models/nodes/journey_node_data.h"
#include "models/nodes/message_node_data.h"

namespace {

using framework::Json;
using framework::JsonTypeError;
using models::BaseNodeData;
using models_test::j;

struct Dispatch {
    const char* name;
    const std::type_info& type;
    const char* input;
    const char* encoded;
};

constexpr const char* kFlowItem =
    R"({"jsonId": 12, "name": "n", "icon": "", "prompt": "p", "description": "d", "alias": "a",
        "type": 4, "flowType": 39})";
constexpr const char* kFlowItemEncoded =
    R"({"id":0,"jsonId":12,"name":"n","agentName":"","icon":"","prompt":"p","description":"d",)"
    R"("alias":"a","type":4,"flowType":39,"chats":[],"agents":[],"tmpId":0})";

std::string withFlows(const char* head) {
    return std::string(head) + R"(, "flows": [)" + kFlowItem + "]}";
}

const std::string kWorkbench = withFlows(R"({"text": "w", "nodeId": 1, "nodeType": 769)");
const std::string kSuper =
    withFlows(R"({"text": "s", "nodeId": 1, "nodeType": 473, "systemPrompt": "sp")");
const std::string kGroup =
    withFlows(R"({"text": "g", "nodeId": 1, "nodeType": 478, "sceneType": 2)");

const Dispatch kDispatchCases[] = {
    {"unlisted type falls back", typeid(BaseNodeData),
     R"({"text": "a", "nodeId": 5, "nodeType": 475, "marks": [{"type": 1, "text": "x"}]})",
     R"({"text":"a","nodeId":5,"nodeType":475,"marks":[]})"},
    {"477 falls back too", typeid(BaseNodeData), R"({"text": "a", "nodeId": 5.8, "nodeType": 477})",
     R"({"text":"a","nodeId":5,"nodeType":477,"marks":[]})"},
    {"prompt send without knowledge bases", typeid(models::PromptSendNodeData),
     R"({"text": "p", "nodeId": 2, "nodeType": 354, "prompt": "hi", "roleName": "r",
         "marks": [{"type": 1, "text": "x"}]})",
     R"({"text":"p","nodeId":2,"nodeType":354,"prompt":"hi","roleName":"r","ragCodes":null})"},
    {"copilot reals", typeid(models::CopilotConfigNodeData),
     R"({"text": "c", "nodeId": 2, "nodeType": 436, "decisionId": 9.9, "ragScore": 1,
         "cdBase": 3, "cdFactor": 0.5})",
     R"({"text":"c","nodeId":2,"nodeType":436,"decisionId":9,"ragScore":1.0,"cdBase":3,)"
     R"("cdFactor":0.5})"},
    {"sidecar temperature and rounds", typeid(models::AgentSidecarNodeData),
     R"({"text": "s", "nodeId": 2, "nodeType": 474, "systemPrompt": "sp", "roleName": "r",
         "model": "m", "temperature": 1, "rounds": 3.7})",
     R"({"text":"s","nodeId":2,"nodeType":474,"systemPrompt":"sp","roleName":"r","model":"m",)"
     R"("temperature":1.0,"rounds":3})"},
    {"canvas", typeid(models::AgentCanvasNodeData),
     R"({"text": "c", "nodeId": 2, "nodeType": 476, "systemPrompt": "sp", "navCategories": []})",
     R"({"text":"c","nodeId":2,"nodeType":476,"systemPrompt":"sp","navCategories":[]})"},
    {"workbench flow item defaults", typeid(models::WorkbenchNodeData), kWorkbench.c_str(),
     nullptr},
    {"super agent", typeid(models::AgentSuperNodeData), kSuper.c_str(), nullptr},
    {"group", typeid(models::AgentGroupNodeData), kGroup.c_str(), nullptr},
    {"content generation", typeid(models::ContentGenNodeData),
     R"({"text": "g", "nodeId": 3, "nodeType": 881, "agentName": "a"})",
     R"({"text":"g","nodeId":3,"nodeType":881,"agentName":"a"})"},
    {"content recommendation alike", typeid(models::ContentRecNodeData),
     R"({"text": "g", "nodeId": 3, "nodeType": 880, "agentName": "a"})",
     R"({"text":"g","nodeId":3,"nodeType":880,"agentName":"a"})"},
    {"data generation without fields", typeid(models::DataGenerateNodeData),
     R"({"text": "d", "nodeId": 3, "nodeType": 814, "prompt": "p", "role": "r", "ragCount": 2,
         "containProfile": true})",
     R"({"text":"d","nodeId":3,"nodeType":814,"prompt":"p","role":"r","ragCode":null,)"
     R"("ragCount":2,"containProfile":true,"fields":null})"},
    {"data generation with empty fields", typeid(models::DataGenerateNodeData),
     R"({"text": "d", "nodeId": 3, "nodeType": 814, "prompt": "p", "role": "r", "ragCount": 2,
         "containProfile": false, "fields": []})",
     R"({"text":"d","nodeId":3,"nodeType":814,"prompt":"p","role":"r","ragCode":null,)"
     R"("ragCount":2,"containProfile":false,"fields":[]})"},
    {"agent by name", typeid(models::BabelAgentNodeData),
     R"({"text": "b", "nodeId": 3, "nodeType": 1200, "agentName": "x", "agentType": 4})",
     R"({"text":"b","nodeId":3,"nodeType":1200,"agentName":"x","agentType":4})"},
    {"journey defaults", typeid(models::JourneyNodeData),
     R"({"text": "j", "nodeId": 4, "nodeType": 661, "marks": [{"type": 1, "text": "x"}]})",
     R"({"text":"j","nodeId":4,"nodeType":661,"enabled":true,"startClock":"","endClock":""})"},
    {"664 is a journey step too", typeid(models::JourneyNodeData),
     R"({"text": "j", "nodeId": 4, "nodeType": 664, "enabled": false, "startClock": "8:00"})",
     R"({"text":"j","nodeId":4,"nodeType":664,"enabled":false,"startClock":"8:00","endClock":""})"},
    {"task without target", typeid(models::TaskDistributeNodeData),
     R"({"text": "t", "nodeId": 4, "nodeType": 657, "modeType": 2})",
     R"({"text":"t","nodeId":4,"nodeType":657,"enabled":true,"startClock":"","endClock":"",)"
     R"("targetId":-1,"tableType":null,"modeType":2,"contentType":null,"tmpId":null,)"
     R"("intro":null,"img":null,"minutes":null})"},
    {"todo", typeid(models::UserTodoNodeData),
     R"({"text": "u", "nodeId": 4, "nodeType": 660, "targetId": 2.7, "skipTaskCount": 1,
         "maxGenCount": 3, "agentName": "a", "items": [],
         "inputRules": [{"tableName": "t", "maxCount": 7.5, "recentMinutes": 7.5}]})",
     R"({"text":"u","nodeId":4,"nodeType":660,"enabled":true,"startClock":"","endClock":"",)"
     R"("targetId":2,"skipTaskCount":1,"maxGenCount":3,"agentName":"a","promptTemplate":"",)"
     R"("formatTemplate":"","notifyTemplate":"","inputRules":[{"tableName":"t",)"
     R"("keywords":null,"maxCount":7,"recentMinutes":7.5}],"items":[]})"},
    {"multi distribute", typeid(models::MultiDistributeNodeData),
     R"({"text": "m", "nodeId": 4, "nodeType": 662, "skipTaskCount": 0, "maxRecCount": 3,
         "agentName": "a", "inputRules": [], "items": []})",
     R"({"text":"m","nodeId":4,"nodeType":662,"enabled":true,"startClock":"","endClock":"",)"
     R"("targetId":-1,"skipTaskCount":0,"maxRecCount":3,"agentName":"a","promptTemplate":"",)"
     R"("formatTemplate":"","notifyTemplate":"","inputRules":[],"items":[]})"},
    {"report ignores skip count", typeid(models::UserReportNodeData),
     R"({"text": "r", "nodeId": 4, "nodeType": 663, "skipTaskCount": 5, "maxRecCount": 3,
         "agentName": "a", "inputRules": [], "items": []})",
     R"({"text":"r","nodeId":4,"nodeType":663,"enabled":true,"startClock":"","endClock":"",)"
     R"("targetId":-1,"maxRecCount":3,"agentName":"a","promptTemplate":"","formatTemplate":"",)"
     R"("notifyTemplate":"","inputRules":[],"items":[]})"},
    {"audio", typeid(models::AudioInfoData),
     R"({"text": "a", "nodeId": 3, "nodeType": 106, "img": "i", "url": "u", "audioType": 2,
         "contentId": 4, "options": [], "marks": []})",
     R"({"text":"a","nodeId":3,"nodeType":106,"img":"i","url":"u","audioType":2,"contentId":4,)"
     R"("options":[]})"},
    {"video", typeid(models::VideoInfoData),
     R"({"text": "v", "nodeId": 3, "nodeType": 107, "img": "i", "url": "u", "contentId": 4,
         "options": []})",
     R"({"text":"v","nodeId":3,"nodeType":107,"img":"i","url":"u","contentId":4,)"
     R"("showControls":true,"autoPlay":true,"looping":true,"options":[]})"},
};

TEST(NodeDispatchTest, ChoosesTheRecordByNodeTypeAndEncodesItsKeys) {
    for (const Dispatch& c : kDispatchCases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<BaseNodeData> record = BaseNodeData::fromJson(j(c.input));
        ASSERT_TRUE(record);
        const BaseNodeData& decoded = *record;
        EXPECT_EQ(typeid(decoded), c.type);
        EXPECT_TRUE(record->marks.isEmpty());
        const Json encoded = record->toJson();
        if (c.encoded) {
            EXPECT_EQ(encoded.dump(), c.encoded);
        }
        // Every record but the base one leaves marks out; the base one writes an empty list.
        EXPECT_EQ(encoded.contains("marks"), c.type == typeid(BaseNodeData));
        // What a record writes decodes to the same class and the same encoding.
        const std::unique_ptr<BaseNodeData> again = BaseNodeData::fromJson(encoded);
        const BaseNodeData& redecoded = *again;
        EXPECT_EQ(typeid(redecoded), c.type);
        EXPECT_EQ(again->toJson(), encoded);
    }
}

TEST(NodeDispatchTest, AgentFlowItemsTakeTheirDefaults) {
    for (const std::string& node : {kWorkbench, kSuper, kGroup}) {
        SCOPED_TRACE(node);
        const Json encoded = BaseNodeData::fromJson(j(node.c_str()))->toJson();
        ASSERT_EQ(encoded["flows"].size(), 1u);
        EXPECT_EQ(encoded["flows"][0].dump(), kFlowItemEncoded);
    }
    const models::AgentSuperNodeData super =
        models::AgentSuperNodeData::fromJson(j(kSuper.c_str()));
    EXPECT_EQ(super.systemPrompt, QStringLiteral("sp"));
    EXPECT_EQ(super.flows.front().jsonId, 12);
    // An item without its alias is refused, and with it the whole node.
    Json noAlias = j(kWorkbench.c_str());
    noAlias["flows"][0].erase("alias");
    EXPECT_THROW(BaseNodeData::fromJson(noAlias), JsonTypeError);
}

TEST(NodeDispatchTest, RefusesIllTypedOrMissingKeys) {
    const char* const refused[] = {
        R"({"text": "a", "nodeId": 5, "nodeType": 475.5})",
        R"({"text": "a", "nodeId": 5, "nodeType": "354"})",
        R"({"text": "a", "nodeType": 475})",
        R"({"text": 3, "nodeId": 5, "nodeType": 475})",
        R"({"text": "a", "nodeId": 5})",
        R"([1, 2])",
        // A journey step with a required key missing or of the wrong kind.
        R"({"text": "t", "nodeId": 4, "nodeType": 657})",
        R"({"text": "t", "nodeId": 4, "nodeType": 657, "modeType": 2, "intro": 5})",
        R"({"text": "u", "nodeId": 4, "nodeType": 660, "skipTaskCount": 1, "maxRecCount": 3,
            "agentName": "a", "inputRules": [], "items": []})",
        R"({"text": "u", "nodeId": 4, "nodeType": 662, "skipTaskCount": 1, "maxRecCount": 3,
            "agentName": "a", "inputRules": [3], "items": []})",
        R"({"text": "u", "nodeId": 4, "nodeType": 663, "maxRecCount": 3, "agentName": "a",
            "inputRules": [{"tableName": "t", "maxCount": 1, "recentMinutes": "7"}],
            "items": []})",
        // Agent records.
        R"({"text": "s", "nodeId": 2, "nodeType": 474, "systemPrompt": "sp", "roleName": "r",
            "model": "m", "temperature": "1", "rounds": 3})",
        R"({"text": "c", "nodeId": 2, "nodeType": 476, "systemPrompt": "sp"})",
        R"({"text": "w", "nodeId": 1, "nodeType": 769, "flows": [1]})",
        R"({"text": "b", "nodeId": 3, "nodeType": 1200, "agentName": null, "agentType": 4})",
    };
    for (const char* input : refused) {
        SCOPED_TRACE(input);
        EXPECT_THROW(BaseNodeData::fromJson(j(input)), JsonTypeError);
    }
}

TEST(CollNodeDataTest, ItemsDecodeAsTextOrThroughTheGenericDecoder) {
    const models::CollNodeData bare = models::CollNodeData::fromJson(j(
        R"({"text": "c", "nodeId": 1, "nodeType": 700, "items": [
              {"text": "t", "nodeId": 2, "nodeType": 101},
              {"text": "x", "nodeId": 3, "nodeType": 999},
              {"text": "j", "nodeId": 4, "nodeType": 661}]})"));
    EXPECT_EQ(bare.vadTimeout, 2);
    EXPECT_FALSE(bare.llmEnabled);
    ASSERT_EQ(bare.items.size(), 3);
    const BaseNodeData& text = *bare.items[0];
    EXPECT_EQ(typeid(text), typeid(models::TextNodeData));
    const BaseNodeData& plain = *bare.items[1];
    EXPECT_EQ(typeid(plain), typeid(BaseNodeData));
    EXPECT_EQ(plain.text, QStringLiteral("x"));
    EXPECT_EQ(plain.nodeId, 3);
    EXPECT_EQ(plain.nodeType, 999);
    const BaseNodeData& journey = *bare.items[2];
    EXPECT_EQ(typeid(journey), typeid(models::JourneyNodeData));

    const models::CollNodeData set = models::CollNodeData::fromJson(
        j(R"({"text": "c", "nodeId": 1, "nodeType": 700, "items": [], "vadTimeout": 5,
              "llmEnabled": true})"));
    EXPECT_EQ(set.vadTimeout, 5);
    EXPECT_TRUE(set.llmEnabled);
    EXPECT_EQ(models::CollNodeData::fromJson(set.toJson()).toJson(), set.toJson());
    EXPECT_THROW(models::CollNodeData::fromJson(
                     j(R"({"text": "c", "nodeId": 1, "nodeType": 700, "items": [7]})")),
                 JsonTypeError);
}

TEST(ActivityCreateNodeDataTest, ExplainStaysNullWhenAbsent) {
    const models::ActivityCreateNodeData node = models::ActivityCreateNodeData::fromJson(
        j(R"({"text": "a", "nodeId": 1, "nodeType": 701, "custom": 1, "icon": "i",
              "variable": "v", "categories": [{"nodeId": 3, "icon": "", "key": "k",
              "value": 4}]})"));
    EXPECT_FALSE(node.explain.has_value());
    const Json encoded = node.toJson();
    ASSERT_TRUE(encoded.contains("explain"));
    EXPECT_TRUE(encoded["explain"].is_null());
    EXPECT_EQ(encoded["categories"][0]["value"], 4);
}

TEST(TaskDistributeUserDataTest, ReadsTheTaskFieldsAndColoursByTarget) {
    const models::TaskDistributeUserData task = models::TaskDistributeUserData::fromJson(
        j(R"({"id": 9, "title": "x", "tableName": "quiz_card", "text": "做问卷", "nodeId": 3,
              "nodeType": 330, "modeType": 2, "targetId": 5, "jsonId": 7})"));
    EXPECT_EQ(task.tableName, QStringLiteral("unknown"));
    EXPECT_EQ(task.id, 0);
    EXPECT_EQ(task.label(), QStringLiteral("做问卷"));
    EXPECT_EQ(task.color(), QColor(0x00, 0x96, 0x88));
    EXPECT_EQ(task.toJson().dump(),
              R"({"text":"做问卷","dateTime":0,"jsonId":7,"img":"","startTime":null,)"
              R"("endTime":null,"targetId":5,"nodeId":3,"nodeType":330,"tableType":null,)"
              R"("modeType":2,"contentType":null,"tmpId":null,"intro":null,"minutes":null})");
    for (const char* target : {R"(, "targetId": 0)", ""}) {
        SCOPED_TRACE(target);
        const std::string input =
            std::string(R"({"nodeId": 3, "nodeType": 330, "modeType": 2)") + target + "}";
        const models::TaskDistributeUserData grey =
            models::TaskDistributeUserData::fromJson(j(input.c_str()));
        EXPECT_NE(grey.color(), QColor(0x00, 0x96, 0x88));
        EXPECT_EQ(grey.color(), framework::KitColors().grey);
    }
    EXPECT_THROW(models::TaskDistributeUserData::fromJson(j(R"({"nodeId": 3, "modeType": 2})")),
                 JsonTypeError);
}

}  // namespace
