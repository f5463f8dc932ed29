#include "models/nodes/matrix_node_data.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "models/json_literal.h"
#include "models/nodes/exercise_node_data.h"
#include "models/nodes/quiz_node_data.h"

namespace {

using framework::Json;
using framework::JsonTypeError;
using models::MatrixItemData;
using models::MatrixNodeData;
using models_test::j;

constexpr const char* kRadioItem =
    R"({"text": "Q1", "nodeType": 209, "nodeData": {"text": "q", "nodeId": 9, "nodeType": 209,
        "jsonId": 4, "dimId": "A", "options": [{"nodeId": 1, "text": "否", "score": 0}]}})";

TEST(MatrixItemDataTest, TheQuestionDecodesOnceAndTheJsonStaysAsReceived) {
    const MatrixItemData item = MatrixItemData::fromJson(j(kRadioItem));
    models::BaseNodeData* first = item.info();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(typeid(*first), typeid(models::QuizRadioNodeData));
    EXPECT_EQ(item.info(), first);
    // A change to the record never reaches the item's JSON.
    first->text = QStringLiteral("changed");
    EXPECT_EQ(item.toJson(), j(kRadioItem));
    // A copy holds a record of its own.
    const MatrixItemData copy = item;
    EXPECT_NE(copy.info(), first);
    EXPECT_EQ(copy.info()->text, QStringLiteral("changed"));
}

TEST(MatrixItemDataTest, TheItemsNodeTypeChoosesTheRecord) {
    const struct {
        qint64 nodeType;
        const char* nodeData;
        const std::type_info* type;  // nullptr: no record
    } cases[] = {
        {205, R"({"text": "x", "nodeId": 1, "nodeType": 205})", nullptr},
        {210, "null", nullptr},
        {140, R"({"text": "b", "nodeId": 2, "nodeType": 140, "backgroundColor": "#fff",
                  "img": "i", "steps": [], "seconds": 60})",
         &typeid(models::BreathNodeData)},
        // The embedded nodeType need not agree: the item's alone chooses.
        {207, R"({"text": "s", "nodeId": 2, "nodeType": 999, "jsonId": 1, "dimId": "D",
                  "max": 5, "min": 1, "left": "l", "right": "r", "coe": 1, "step": 1,
                  "value": 3})",
         &typeid(models::QuizSliderNodeData)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nodeType);
        Json json = j(R"({"text": "Q"})");
        json["nodeType"] = c.nodeType;
        json["nodeData"] = j(c.nodeData);
        const MatrixItemData item = MatrixItemData::fromJson(json);
        for (int read = 0; read < 2; ++read) {
            models::BaseNodeData* info = item.info();
            if (!c.type) {
                EXPECT_EQ(info, nullptr);
            } else {
                ASSERT_NE(info, nullptr);
                EXPECT_EQ(typeid(*info), *c.type);
            }
        }
    }
}

TEST(MatrixItemDataTest, ABadQuestionFailsOnEveryRead) {
    for (const char* item :
         {R"({"text": "Q", "nodeType": 200, "nodeData": null})",
          R"({"text": "Q", "nodeType": 200})", R"({"text": "Q", "nodeType": 200, "nodeData": [1]})",
          R"({"text": "Q", "nodeType": 201, "nodeData": {"text": "x"}})"}) {
        SCOPED_TRACE(item);
        const MatrixItemData decoded = MatrixItemData::fromJson(j(item));
        EXPECT_THROW(decoded.info(), JsonTypeError);
        EXPECT_THROW(decoded.info(), JsonTypeError);
    }
    EXPECT_EQ(MatrixItemData::fromJson(j(R"({"text": "Q", "nodeType": 205})")).toJson().dump(),
              R"({"text":"Q","nodeType":205,"nodeData":null})");
}

TEST(MatrixNodeDataTest, DefaultsAndFailingItems) {
    const std::string input = std::string(R"({"text": "表", "nodeId": 3, "nodeType": 320,
        "marks": [{"type": 1, "text": "x"}], "items": [)") +
                              kRadioItem + "]}";
    const MatrixNodeData node = MatrixNodeData::fromJson(j(input.c_str()));
    EXPECT_TRUE(node.marks.isEmpty());
    ASSERT_EQ(node.items.size(), 1);
    const Json encoded = node.toJson();
    EXPECT_EQ(encoded.dump().rfind(R"({"text":"表","nodeId":3,"nodeType":320,"items":[)", 0), 0u);
    EXPECT_EQ(encoded["layoutMode"], 0);
    EXPECT_EQ(encoded["isShowOcr"], false);
    EXPECT_EQ(encoded["agentName"], "");
    EXPECT_FALSE(encoded.contains("marks"));
    EXPECT_EQ(MatrixNodeData::fromJson(encoded).toJson(), encoded);
    EXPECT_THROW(MatrixNodeData::fromJson(j(R"({"text": "t", "nodeId": 3, "nodeType": 320,
                                                 "items": [{"nodeType": 209}]})")),
                 JsonTypeError);
    EXPECT_THROW(MatrixNodeData::fromJson(j(R"({"text": "t", "nodeId": 3, "nodeType": 320})")),
                 JsonTypeError);
}

}  // namespace
