#include "models/agent/learn/parent_tip_record.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kParentTipRecordFields = json::fields<ParentTipRecord>(
    "ParentTipRecord", json::required("title", &ParentTipRecord::title),
    json::required("tipRecords", &ParentTipRecord::tipRecords));

ParentTipRecord ParentTipRecord::fromJson(const framework::Json& j) {
    return kParentTipRecordFields.decode(j);
}

framework::Json ParentTipRecord::toJson() const { return kParentTipRecordFields.encode(*this); }

}  // namespace models
