#include "models/agent/tms/tms_operation.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kTmsOperationFields =
    json::fields<TmsOperation>("TmsOperation", json::required("name", &TmsOperation::name),
                               json::field("description", &TmsOperation::description),
                               json::field("steps", &TmsOperation::steps),
                               json::field("precautions", &TmsOperation::precautions));

TmsOperation TmsOperation::fromJson(const framework::Json& j) {
    return kTmsOperationFields.decode(j);
}

framework::Json TmsOperation::toJson() const { return kTmsOperationFields.encode(*this); }

}  // namespace models
