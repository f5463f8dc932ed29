#include <gtest/gtest.h>

#include "framework/models/config/merchant_info.h"
#include "framework/models/lobby/content_item_data.h"
#include "framework/models/lobby/flow_index_node_data.h"
#include "framework/models/lobby/nav_category.h"
#include "framework/models/record_decoding.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using models_testing::DecodeCase;
using models_testing::decoderOf;
using models_testing::keysOf;
using models_testing::RecordDecoding;
namespace json = framework::json;

constexpr const char* kMinimalEntry =
    R"({"nodeId":7.9,"fixedNodeId":2,"text":"量表","nodeType":3,"navType":1,"modeType":2,)"
    R"("img":"a.png","stars":5})";

const DecodeCase kNavigationCases[] = {
    {"entryMinimal", decoderOf<framework::NavContentNodeData>(), kMinimalEntry, ""},
    {"entryWithoutStars", decoderOf<framework::NavContentNodeData>(),
     R"({"nodeId":1,"fixedNodeId":2,"text":"t","nodeType":3,"navType":1,"modeType":2,"img":""})",
     "stars"},
    {"entryNullImg", decoderOf<framework::NavContentNodeData>(),
     R"({"nodeId":1,"fixedNodeId":2,"text":"t","nodeType":3,"navType":1,"modeType":2,"img":null,)"
     R"("stars":1})",
     "img"},
    {"entryIdAsText", decoderOf<framework::NavContentNodeData>(),
     R"({"nodeId":"1","fixedNodeId":2,"text":"t","nodeType":3,"navType":1,"modeType":2,"img":"",)"
     R"("stars":1})",
     "nodeId"},
    {"entryNullOptionals", decoderOf<framework::NavContentNodeData>(),
     R"({"nodeId":1,"fixedNodeId":2,"text":"t","nodeType":3,"navType":1,"modeType":2,"img":"",)"
     R"("stars":1,"intro":null,"path":null,"eventType":null,"extend":null,"tableType":null})",
     ""},
    {"entryMistypedOptional", decoderOf<framework::NavContentNodeData>(),
     R"({"nodeId":1,"fixedNodeId":2,"text":"t","nodeType":3,"navType":1,"modeType":2,"img":"",)"
     R"("stars":1,"path":3})",
     "path"},
    {"entryExtendNotObject", decoderOf<framework::NavContentNodeData>(),
     R"({"nodeId":1,"fixedNodeId":2,"text":"t","nodeType":3,"navType":1,"modeType":2,"img":"",)"
     R"("stars":1,"extend":[]})",
     "extend"},
    {"extendWithoutImg", decoderOf<framework::NavCategoryExtendData>(),
     R"({"nodeId":1,"text":"t","nodeType":3})", "img"},
    {"extendFileNotObject", decoderOf<framework::NavCategoryExtendData>(),
     R"({"nodeId":1,"text":"t","nodeType":3,"img":"","files":[1]})", "NavExtendFileData"},
    {"fileDownloadableAsBoolean", decoderOf<framework::NavExtendFileData>(),
     R"({"type":1,"url":"u","name":"n","isDownloadable":true})", "isDownloadable"},
    {"categoryWithoutListAndOptions", decoderOf<framework::NavCategory>(),
     R"({"nodeId":1,"text":"t","index":0,"nodeType":2,"showList":[]})", ""},
    {"categoryWithoutShowList", decoderOf<framework::NavCategory>(),
     R"({"nodeId":1,"text":"t","index":0,"nodeType":2,"list":[]})", "showList"},
    {"categoryShowListElementNotObject", decoderOf<framework::NavCategory>(),
     R"({"nodeId":1,"text":"t","index":0,"nodeType":2,"showList":["x"]})", "NavContentNodeData"},
    {"categoryTitleNotText", decoderOf<framework::NavCategory>(),
     R"({"nodeId":1,"text":1,"index":0,"nodeType":2,"showList":[]})", "text"},
    {"optionEmpty", decoderOf<framework::OptionItem>(), "{}", ""},
    {"optionRequiredAsText", decoderOf<framework::OptionItem>(), R"({"required":"yes"})",
     "required"},
    {"answerWithoutScore", decoderOf<framework::OptionItem>(), R"({"options":[{"text":"a"}]})",
     "score"},
    {"answerScoreAsText", decoderOf<framework::QAnswerItem>(), R"({"text":"a","score":"3"})",
     "score"},
    {"contentWithoutText", decoderOf<framework::ContentItemData>(), R"({"img":""})", "text"},
    {"contentMinutesAsText", decoderOf<framework::ContentItemData>(),
     R"({"text":"","img":"","minutes":"5"})", "minutes"},
    {"flowIndexWithoutKey", decoderOf<framework::FlowIndexNodeData>(),
     R"({"nodeId":1,"text":"t","nodeType":3,"jsonId":4,"group":3,"img":""})", "key"},
    {"flowIndexOptionsNotList", decoderOf<framework::FlowIndexNodeData>(),
     R"({"nodeId":1,"text":"t","nodeType":3,"jsonId":4,"group":3,"key":"k","img":"",)"
     R"("options":{}})",
     "options"},
    {"notAnObject", decoderOf<framework::NavCategory>(), "[]", "NavCategory"},
};

INSTANTIATE_TEST_SUITE_P(Navigation, RecordDecoding, ::testing::ValuesIn(kNavigationCases),
                         models_testing::caseName);

TEST(NavContentNodeData, MinimalEntryTakesDefaultsAndEncodesEveryKey) {
    const auto entry = framework::NavContentNodeData::fromJson(Json::parse(kMinimalEntry));
    EXPECT_EQ(entry.nodeId, 7) << "integer part of a real number";
    EXPECT_EQ(entry.path, QString());
    EXPECT_EQ(entry.prompt, QString());
    EXPECT_EQ(entry.eventType, 1);
    EXPECT_EQ(entry.elementKind, 132);
    EXPECT_EQ(entry.language, 1);
    EXPECT_FALSE(entry.isSelected);
    EXPECT_FALSE(entry.extend.has_value());

    const Json encoded = entry.toJson();
    EXPECT_EQ(keysOf(encoded),
              (std::vector<std::string>{
                  "nodeId",    "fixedNodeId", "nodeType",  "text",        "img",
                  "tableType", "navType",     "modeType",  "contentType", "jsonId",
                  "tmpId",     "intro",       "minutes",   "virtualName", "age",
                  "gender",    "virtualType", "virtualId", "path",        "eventType",
                  "prompt",    "elementKind", "stars",     "language",    "extend"}));
    EXPECT_TRUE(encoded["extend"].is_null());
    EXPECT_TRUE(encoded["tableType"].is_null());
}

TEST(NavContentNodeData, FlowTypeFollowsTableType) {
    const std::pair<std::optional<qint64>, qint64> cases[] = {
        {std::nullopt, 0}, {0, 0},   {5, 0},   {48, 0},  {40, 0},  {3, 4},   {4, 3},  {7, 8},
        {10, 7},           {13, 6},  {14, 18}, {21, 34}, {25, 39}, {26, 39}, {29, 1}, {41, 39},
        {44, 39},          {47, 39}, {-1, 0},
    };
    for (const auto& [tableType, flowType] : cases) {
        framework::NavContentNodeData entry;
        entry.tableType = tableType;
        EXPECT_EQ(entry.flowType(), flowType) << "tableType " << tableType.value_or(-99);
    }
}

TEST(NavCategory, RoundTripKeepsNestedRecordsAndKeyOrder) {
    const Json doc = Json::parse(R"({
        "nodeId": 10, "text": "资源库", "index": 2, "nodeType": 1,
        "showList": [],
        "list": [{"nodeId":1,"fixedNodeId":2,"text":"t","nodeType":3,"navType":1,"modeType":2,
                  "img":"","stars":1,"tableType":29,
                  "extend":{"nodeId":5,"text":"e","nodeType":1,"img":"x",
                            "files":[{"type":1,"url":"u","name":"n","isDownloadable":1}]}}],
        "options": [{"text":"是","value":{"k":[1,2]},"required":true,
                     "options":[{"text":"a","score":2}]}]
    })");
    const auto category = framework::NavCategory::fromJson(doc);
    ASSERT_EQ(category.list.size(), 1);
    ASSERT_TRUE(category.list[0].extend.has_value());
    ASSERT_TRUE(category.list[0].extend->files.has_value());
    EXPECT_EQ(category.list[0].extend->files->at(0).isDownloadable, 1);
    EXPECT_EQ(category.list[0].flowType(), 1);
    EXPECT_EQ(category.options[0].value, Json::parse(R"({"k":[1,2]})"));

    const Json encoded = category.toJson();
    EXPECT_EQ(keysOf(encoded), (std::vector<std::string>{"nodeId", "text", "index", "nodeType",
                                                         "list", "showList", "options"}));
    EXPECT_EQ(keysOf(encoded["list"][0]["extend"]),
              (std::vector<std::string>{"nodeId", "nodeType", "text", "img", "intro", "stars",
                                        "files", "memory", "jsonId", "tableType", "contentType",
                                        "modeType", "flowType"}));
    EXPECT_EQ(json::dump(encoded["options"][0]["options"]),
              QStringLiteral(R"([{"text":"a","score":2.0}])"))
        << "scores are written as real numbers";
    EXPECT_EQ(framework::NavCategory::fromJson(encoded), category);
}

TEST(OptionItem, EncodesAllTenKeysAndChoosesItsLabel) {
    EXPECT_EQ(json::dump(framework::OptionItem{}.toJson()),
              QStringLiteral(R"({"text":null,"subtext":null,"type":null,"key":null,"value":null,)"
                             R"("action":null,"icon":null,"dimId":null,"required":null,)"
                             R"("options":null})"));
    const struct {
        std::optional<QString> text, subtext;
        QString shown;
    } cases[] = {
        {QStringLiteral("是"), QStringLiteral("sub"), QStringLiteral("是")},
        {QString(), QStringLiteral("sub"), QStringLiteral("sub")},
        {std::nullopt, QStringLiteral("sub"), QStringLiteral("sub")},
        {QString(), QString(), QStringLiteral("继续")},
        {std::nullopt, std::nullopt, QStringLiteral("继续")},
    };
    for (const auto& c : cases) {
        framework::OptionItem option(c.text);
        option.subtext = c.subtext;
        EXPECT_EQ(option.displayText(), c.shown);
    }
}

TEST(ContentItemData, DefaultsAndDescription) {
    const auto item = framework::ContentItemData::fromJson(
        Json::parse(R"({"text":"t","img":"i","recReason":""})"));
    EXPECT_EQ(item.modeType, 2);
    EXPECT_EQ(item.stars, 0);
    EXPECT_EQ(item.description(), QString());
    framework::ContentItemData withIntro = item;
    withIntro.intro = QStringLiteral("简介");
    EXPECT_EQ(withIntro.description(), QStringLiteral("简介"));
    withIntro.recReason = QStringLiteral("推荐");
    EXPECT_EQ(withIntro.description(), QStringLiteral("推荐"));
    EXPECT_EQ(
        keysOf(item.toJson()),
        (std::vector<std::string>{"text", "img", "intro", "recReason", "jsonId", "tableType",
                                  "flowType", "contentType", "modeType", "minutes", "stars"}));
}

TEST(FlowIndexNodeData, RecordTypeDefaultsToMinusOne) {
    const auto node = framework::FlowIndexNodeData::fromJson(Json::parse(
        R"({"nodeId":1,"text":"t","nodeType":3,"jsonId":4,"group":3,"key":"k","img":""})"));
    EXPECT_EQ(node.recordType, -1);
    EXPECT_FALSE(node.options.has_value());
    EXPECT_EQ(keysOf(node.toJson()),
              (std::vector<std::string>{"nodeId", "nodeType", "recordType", "flowType", "subType",
                                        "jsonId", "group", "key", "text", "img", "description",
                                        "options"}));
    EXPECT_EQ(framework::FlowIndexNodeData::fromJson(node.toJson()), node);
}

TEST(MerchantInfo, EncodesItsFiveFieldsInOrder) {
    const framework::MerchantInfo merchant{3, QStringLiteral("示范医院"), QStringLiteral("demo"), 1,
                                           QStringLiteral("group")};
    EXPECT_EQ(
        json::dump(merchant.toJson()),
        QStringLiteral(R"({"id":3,"name":"示范医院","code":"demo","type":1,"tenant":"group"})"));
}

}  // namespace
