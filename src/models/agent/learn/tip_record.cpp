#include "models/agent/learn/tip_record.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kTipRecordFields =
    json::fields<TipRecord>("TipRecord", json::required("title", &TipRecord::title),
                            json::required("content", &TipRecord::content));

TipRecord TipRecord::fromJson(const framework::Json& j) { return kTipRecordFields.decode(j); }

framework::Json TipRecord::toJson() const { return kTipRecordFields.encode(*this); }

}  // namespace models
