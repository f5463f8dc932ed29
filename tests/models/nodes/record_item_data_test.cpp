#include "models/nodes/record_item_data.h"

#include <gtest/gtest.h>

#include "models/json_literal.h"

namespace {

using models::RecordItemData;
using models_test::j;

TEST(RecordItemDataTest, DecodesTruncatingTheNodeIdAndEncodesInOrder) {
    const RecordItemData r =
        RecordItemData::fromJson(j(R"({"content": "无", "text": "既往史", "nodeId": 4.8})"));
    EXPECT_EQ(r.nodeId, 4);
    EXPECT_EQ(r.toJson().dump(), R"({"nodeId":4,"text":"既往史","content":"无"})");
}

TEST(RecordItemDataTest, EveryKeyIsRequired) {
    for (const char* text : {R"({"text": "a", "content": "b"})", R"({"nodeId": 1, "content": "b"})",
                             R"({"nodeId": 1, "text": "a"})", R"({"nodeId": 1, "text": null,
                             "content": "b"})",
                             R"({"nodeId": "1", "text": "a", "content": "b"})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(RecordItemData::fromJson(j(text)), framework::JsonTypeError);
    }
}

}  // namespace
