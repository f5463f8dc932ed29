#include <gtest/gtest.h>

#include "framework/models/chat/chat_config.h"
#include "framework/models/chat/chat_data.h"
#include "framework/models/chat/prompt_item_data.h"
#include "framework/models/record_decoding.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using models_testing::DecodeCase;
using models_testing::decoderOf;
using models_testing::keysOf;
using models_testing::RecordDecoding;
namespace json = framework::json;

constexpr const char* kCompare =
    R"({"tableId":3,"targetNodeId":4.8,"systemPrompt":"你是医生","temperature":1,)"
    R"("models":["m1","m2"]})";

const DecodeCase kChatCases[] = {
    {"compareComplete", decoderOf<framework::CompareChatData>(), kCompare, ""},
    {"compareModelNotText", decoderOf<framework::CompareChatData>(),
     R"({"tableId":3,"targetNodeId":4,"systemPrompt":"","temperature":0.5,"models":["m1",2]})",
     "models"},
    {"compareTemperatureAsText", decoderOf<framework::CompareChatData>(),
     R"({"tableId":3,"targetNodeId":4,"systemPrompt":"","temperature":"0.5","models":[]})",
     "temperature"},
    {"compareWithoutPrompt", decoderOf<framework::CompareChatData>(),
     R"({"tableId":3,"targetNodeId":4,"temperature":0.5,"models":[]})", "systemPrompt"},
    {"compareContentTypeAsText", decoderOf<framework::CompareChatData>(),
     R"({"tableId":3,"targetNodeId":4,"systemPrompt":"","temperature":0.5,"models":[],)"
     R"("contentType":"1"})",
     "contentType"},
    {"promptMinimal", decoderOf<framework::PromptItemData>(), R"({"role":"user","content":"c"})",
     ""},
    {"promptWithoutContent", decoderOf<framework::PromptItemData>(), R"({"role":"user"})",
     "content"},
    {"promptReasonAsNumber", decoderOf<framework::PromptItemData>(),
     R"({"role":"user","content":"c","reason":1})", "reason"},
    {"configMinimal", decoderOf<framework::ChatConfig>(), R"({"id":1,"name":"n","img":"i"})", ""},
    {"configWithoutImg", decoderOf<framework::ChatConfig>(), R"({"id":1,"name":"n"})", "img"},
    {"configTypeAsText", decoderOf<framework::ChatConfig>(),
     R"({"id":1,"name":"n","img":"i","type":"2"})", "type"},
};

INSTANTIATE_TEST_SUITE_P(Chat, RecordDecoding, ::testing::ValuesIn(kChatCases),
                         models_testing::caseName);

TEST(CommonChatData, EightNamedArgumentsLeaveTheRestAtTheirDefaults) {
    const framework::CommonChatData data({.groupId = 5,
                                          .nodeId = 7,
                                          .parentId = 9,
                                          .productLine = 1,
                                          .revertId = -1,
                                          .revertNodeId = -1,
                                          .revertType = 0,
                                          .targetId = 11});
    EXPECT_EQ(json::dump(data.toJson()),
              QStringLiteral(R"({"nodeId":7,"contentType":null,"productLine":1,"groupId":5,)"
                             R"("taskId":-1,"parentId":9,"targetId":11,"twinId":-1,"revertId":-1,)"
                             R"("revertType":0,"revertNodeId":-1,"journeyId":-1,"dataId":-1,)"
                             R"("widgetId":-1,"language":1,"params":{}})"));

    const framework::CommonChatData withPhase({.groupId = 5,
                                               .nodeId = std::nullopt,
                                               .parentId = -1,
                                               .productLine = std::nullopt,
                                               .revertId = -1,
                                               .revertNodeId = -1,
                                               .revertType = -1,
                                               .targetId = -1,
                                               .twinId = 3,
                                               .params = {{"phase", "基线期"}}});
    const Json encoded = withPhase.toJson();
    EXPECT_TRUE(encoded["nodeId"].is_null());
    EXPECT_EQ(encoded["twinId"], 3);
    EXPECT_EQ(encoded["params"]["phase"], "基线期");
}

TEST(CompareChatData, DecodesAndEncodesTheSetUp) {
    const auto setUp = framework::CompareChatData::fromJson(Json::parse(kCompare));
    EXPECT_EQ(setUp.targetNodeId, 4);
    EXPECT_DOUBLE_EQ(setUp.temperature, 1.0);
    EXPECT_FALSE(setUp.nodeId.has_value());
    EXPECT_EQ(setUp.groupId, -1);
    EXPECT_EQ(
        json::dump(setUp.toJson()),
        QStringLiteral(R"({"contentType":null,"tableId":3,"targetNodeId":4,)"
                       R"("systemPrompt":"你是医生","temperature":1.0,"models":["m1","m2"]})"));

    framework::CompareChatData built({.models = {"m1"},
                                      .systemPrompt = "p",
                                      .tableId = 3,
                                      .targetNodeId = 4,
                                      .temperature = 0.7});
    built.contentType = 2;
    EXPECT_EQ(framework::CompareChatData::fromJson(built.toJson()), built);
}

TEST(ChatRecords, SmallRecordsEncodeTheirKeys) {
    EXPECT_EQ(json::dump(framework::RecordChatData(8, 12).toJson()),
              QStringLiteral(R"({"contentType":null,"tableId":8,"tableType":12})"));
    EXPECT_EQ(json::dump(framework::PromptItemData::fromJson(
                             Json::parse(R"({"role":"user","content":"c"})"))
                             .toJson()),
              QStringLiteral(R"({"role":"user","content":"c","reason":"","mark":""})"));
    const auto config =
        framework::ChatConfig::fromJson(Json::parse(R"({"id":1,"name":"n","img":"i","type":2.0})"));
    EXPECT_EQ(config.type, 2);
    EXPECT_EQ(keysOf(config.toJson()),
              (std::vector<std::string>{"id", "name", "subName", "img", "type", "tenant",
                                        "merchant", "intro"}));
    EXPECT_EQ(framework::ChatConfig::fromJson(config.toJson()), config);
}

}  // namespace
