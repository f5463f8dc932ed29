#include <gtest/gtest.h>

#include <QSet>
#include <stdexcept>

#include "models/json_literal.h"
#include "models/nodes/base_node_data.h"
#include "models/nodes/choice_item_data.h"
#include "models/nodes/mark_item_node_data.h"
#include "models/nodes/range_item_data.h"

namespace {

using framework::JsonTypeError;
using models::BaseNodeData;
using models::ChoiceItemData;
using models::MarkItemNodeData;
using models::RangeItemData;
using models_test::j;

TEST(MarkItemNodeDataTest, DefaultsAndAnyValueSurviveARoundTrip) {
    const MarkItemNodeData bare = MarkItemNodeData::fromJson(j(R"({"type": 1, "text": "in"})"));
    EXPECT_EQ(bare.toJson().dump(),
              R"({"type":1,"text":"in","value":null,"timestamp":0,"nodeType":0})");
    EXPECT_EQ(bare.toString(), QStringLiteral("MarkItemNodeData{type: 1, text: in, timestamp: 0}"));
    for (const char* value : {R"({"a": [1, {"b": null}]})", "[1, \"x\"]", "\"text\"", "2.5"}) {
        SCOPED_TRACE(value);
        framework::Json mark = j(R"({"type": 0, "text": "choose", "timestamp": 17.9})");
        mark["value"] = j(value);
        const framework::Json again = MarkItemNodeData::fromJson(mark).toJson();
        EXPECT_EQ(again["value"], j(value));
        EXPECT_EQ(again["timestamp"], 17);
    }
    EXPECT_THROW(MarkItemNodeData::fromJson(j(R"({"text": "in"})")), JsonTypeError);
    EXPECT_THROW(MarkItemNodeData::fromJson(j(R"({"type": 1, "text": null})")), JsonTypeError);
}

TEST(ChoiceItemDataTest, ScoresAreRealAndIdsTruncate) {
    const ChoiceItemData c =
        ChoiceItemData::fromJson(j(R"({"nodeId": 3.9, "text": "是", "score": 2})"));
    EXPECT_EQ(c.nodeId, 3);
    EXPECT_EQ(c.index, 0);
    EXPECT_EQ(c.toJson().dump(), R"({"nodeId":3,"text":"是","score":2.0,"index":0})");
    EXPECT_THROW(ChoiceItemData::fromJson(j(R"({"nodeId": 1, "text": "是"})")), JsonTypeError);
}

TEST(RangeItemDataTest, DrawsEveryValueOfTheRangeAndNothingElse) {
    EXPECT_EQ(RangeItemData::fromJson(j(R"({"start": 3, "end": 3})")).random(), 3);
    const RangeItemData range = RangeItemData::fromJson(j(R"({"start": 1, "end": 9})"));
    QSet<qint64> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(range.random());
    EXPECT_EQ(seen, (QSet<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    const RangeItemData wide{-(qint64(1) << 31), (qint64(1) << 31) - 1};
    for (int i = 0; i < 100; ++i) {
        const qint64 n = wide.random();
        EXPECT_GE(n, wide.start);
        EXPECT_LE(n, wide.end);
    }
}

TEST(RangeItemDataTest, RefusesAnEmptyOrTooWideRange) {
    for (const RangeItemData& range :
         {RangeItemData{5, 4}, RangeItemData{0, qint64(1) << 32},
          RangeItemData{std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()}}) {
        SCOPED_TRACE(range.toJson().dump());
        EXPECT_THROW(range.random(), std::invalid_argument);
        EXPECT_THROW(range.random(), std::invalid_argument);
    }
}

TEST(BaseNodeDataTest, GetMarkFindsTheFirstOfItsTypeOrADetachedOne) {
    BaseNodeData node;
    node.marks = {MarkItemNodeData::fromJson(j(R"({"type": 1, "text": "a", "timestamp": 5})")),
                  MarkItemNodeData::fromJson(j(R"({"type": 1, "text": "b"})"))};
    EXPECT_TRUE(node.hasMark(1));
    EXPECT_EQ(node.getMark(1).text, QStringLiteral("a"));
    EXPECT_FALSE(node.hasMark(2));
    const MarkItemNodeData detached = node.getMark(2);
    EXPECT_EQ(detached.type, 2);
    EXPECT_EQ(detached.timestamp, 0);
    EXPECT_TRUE(detached.text.isEmpty());
    EXPECT_EQ(node.marks.size(), 2);
}

TEST(BaseNodeDataTest, TheBaseRecordReadsThreeKeysAndWritesFour) {
    const BaseNodeData base =
        BaseNodeData::baseFromJson(j(R"({"text": "t", "nodeId": 2.5, "nodeType": 7, "marks": [
            {"type": 1, "text": "x"}]})"));
    EXPECT_TRUE(base.marks.isEmpty());
    EXPECT_EQ(base.toJson().dump(), R"({"text":"t","nodeId":2,"nodeType":7,"marks":[]})");
    for (const char* text : {R"({"nodeId": 1, "nodeType": 1})", R"({"text": 1, "nodeId": 1,
        "nodeType": 1})",
                             R"({"text": "t", "nodeType": 1})", R"({"text": "t", "nodeId": 1})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(BaseNodeData::baseFromJson(j(text)), JsonTypeError);
    }
}

}  // namespace
