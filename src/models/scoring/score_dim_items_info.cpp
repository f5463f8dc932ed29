#include "models/scoring/score_dim_items_info.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kScoreDimItemInfoFields = json::fields<ScoreDimItemInfo>(
    "ScoreDimItemInfo", json::required("prop", &ScoreDimItemInfo::prop),
    json::required("text", &ScoreDimItemInfo::text),
    json::required("itemIndex", &ScoreDimItemInfo::itemIndex),
    json::required("dimIndex", &ScoreDimItemInfo::dimIndex),
    json::required("score", &ScoreDimItemInfo::score),
    json::required("required", &ScoreDimItemInfo::required),
    json::field("tableId", &ScoreDimItemInfo::tableId),
    json::field("result", &ScoreDimItemInfo::result),
    json::field("inputs", &ScoreDimItemInfo::inputs));

constexpr auto kScoreDimItemsInfoFields = json::fields<ScoreDimItemsInfo>(
    "ScoreDimItemsInfo", json::required("prop", &ScoreDimItemsInfo::prop),
    json::required("dimIndex", &ScoreDimItemsInfo::dimIndex),
    json::required("title", &ScoreDimItemsInfo::title),
    json::required("items", &ScoreDimItemsInfo::items));

}  // namespace

QString ScoreDimItemInfo::key() const {
    return QString::number(dimIndex) + u'-' + QString::number(itemIndex);
}

void ScoreDimItemInfo::addInput(const QString& input) {
    if (input.isEmpty() || inputs.contains(input)) return;
    inputs.append(input);
}

ScoreDimItemInfo ScoreDimItemInfo::fromJson(const framework::Json& j) {
    return kScoreDimItemInfoFields.decode(j);
}
framework::Json ScoreDimItemInfo::toJson() const { return kScoreDimItemInfoFields.encode(*this); }

ScoreDimItemsInfo ScoreDimItemsInfo::fromJson(const framework::Json& j) {
    return kScoreDimItemsInfoFields.decode(j);
}
framework::Json ScoreDimItemsInfo::toJson() const { return kScoreDimItemsInfoFields.encode(*this); }

}  // namespace models
