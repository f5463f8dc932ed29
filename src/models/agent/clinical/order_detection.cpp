#include "models/agent/clinical/order_detection.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kOrderDetectionFields =
    json::fields<OrderDetection>("OrderDetection", json::required("order", &OrderDetection::order),
                                 json::required("detection", &OrderDetection::detection),
                                 json::required("level", &OrderDetection::level));

OrderDetection OrderDetection::fromJson(const framework::Json& j) {
    return kOrderDetectionFields.decode(j);
}

framework::Json OrderDetection::toJson() const { return kOrderDetectionFields.encode(*this); }

}  // namespace models
