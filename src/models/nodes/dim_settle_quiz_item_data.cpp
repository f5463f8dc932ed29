#include "models/nodes/dim_settle_quiz_item_data.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kDimSettleQuizItemDataFields = json::fields<DimSettleQuizItemData>(
    "DimSettleQuizItemData", json::required("result", &DimSettleQuizItemData::result),
    json::required("explain", &DimSettleQuizItemData::explain),
    json::required("text", &DimSettleQuizItemData::text),
    json::required("dimId", &DimSettleQuizItemData::dimId),
    json::required("score", &DimSettleQuizItemData::score),
    json::required("value", &DimSettleQuizItemData::value));

}  // namespace

DimSettleQuizItemData DimSettleQuizItemData::fromJson(const framework::Json& j) {
    return kDimSettleQuizItemDataFields.decode(j);
}
framework::Json DimSettleQuizItemData::toJson() const {
    return kDimSettleQuizItemDataFields.encode(*this);
}

}  // namespace models
