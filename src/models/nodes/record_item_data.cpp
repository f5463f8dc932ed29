#include "models/nodes/record_item_data.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kRecordItemDataFields = json::fields<RecordItemData>(
    "RecordItemData", json::required("nodeId", &RecordItemData::nodeId),
    json::required("text", &RecordItemData::text),
    json::required("content", &RecordItemData::content));

}  // namespace

RecordItemData RecordItemData::fromJson(const framework::Json& j) {
    return kRecordItemDataFields.decode(j);
}

framework::Json RecordItemData::toJson() const { return kRecordItemDataFields.encode(*this); }

}  // namespace models
