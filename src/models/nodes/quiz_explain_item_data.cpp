#include "models/nodes/quiz_explain_item_data.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kQuizExplainItemDataFields = json::fields<QuizExplainItemData>(
    "QuizExplainItemData", json::field("explain", &QuizExplainItemData::explain),
    json::required("originalTotal", &QuizExplainItemData::originalTotal),
    json::field("original", &QuizExplainItemData::original),
    json::field("result", &QuizExplainItemData::result),
    json::required("dimId", &QuizExplainItemData::dimId),
    json::field("score", &QuizExplainItemData::score),
    json::field("text", &QuizExplainItemData::text),
    json::field("testTotal", &QuizExplainItemData::testTotal),
    json::field("value", &QuizExplainItemData::value),
    json::required("settleType", &QuizExplainItemData::settleType),
    json::field("addition", &QuizExplainItemData::addition));

}  // namespace

QuizExplainItemData QuizExplainItemData::fromJson(const framework::Json& j) {
    return kQuizExplainItemDataFields.decode(j);
}

framework::Json QuizExplainItemData::toJson() const {
    return kQuizExplainItemDataFields.encode(*this);
}

}  // namespace models
