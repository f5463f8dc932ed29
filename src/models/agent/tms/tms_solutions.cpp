#include "models/agent/tms/tms_solutions.h"

#include "framework/core/json/json_fields.h"
#include "models/agent/card_width.h"

namespace models {

namespace json = framework::json;

constexpr auto kTmsSolutionsFields =
    json::fields<TmsSolutions>("TmsSolutions", json::field("solutions", &TmsSolutions::solutions));

TmsSolutions TmsSolutions::fromJson(const framework::Json& j) {
    return kTmsSolutionsFields.decode(j);
}

framework::Json TmsSolutions::toJson() const { return kTmsSolutionsFields.encode(*this); }

double TmsSolutions::calculateWidth(double width) const {
    return cardWidth(width, solutions.size(), 0, 150, -1);
}

}  // namespace models
