#include "models/nodes/quiz_settle_item_data.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kQuizSettleItemDataFields = json::fields<QuizSettleItemData>(
    "QuizSettleItemData", json::field("text", &QuizSettleItemData::text),
    json::field("score", &QuizSettleItemData::score),
    json::field("original", &QuizSettleItemData::original),
    json::field("originalTotal", &QuizSettleItemData::originalTotal),
    json::field("result", &QuizSettleItemData::result),
    json::field("explain", &QuizSettleItemData::explain),
    json::field("dimId", &QuizSettleItemData::dimId),
    json::field("showResults", &QuizSettleItemData::showResults));

QuizSettleItemData QuizSettleItemData::fromJson(const framework::Json& j) {
    return kQuizSettleItemDataFields.decode(j);
}

framework::Json QuizSettleItemData::toJson() const {
    return kQuizSettleItemDataFields.encode(*this);
}

}  // namespace models
