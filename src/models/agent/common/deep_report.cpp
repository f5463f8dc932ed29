#include "models/agent/common/deep_report.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kDeepReportFields =
    json::fields<DeepReport>("DeepReport", json::required("content", &DeepReport::content),
                             json::field("references", &DeepReport::references));

DeepReport DeepReport::fromJson(const framework::Json& j) { return kDeepReportFields.decode(j); }

framework::Json DeepReport::toJson() const { return kDeepReportFields.encode(*this); }

}  // namespace models
