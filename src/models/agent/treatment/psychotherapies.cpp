#include "models/agent/treatment/psychotherapies.h"

#include "framework/core/json/json_fields.h"
#include "models/agent/card_width.h"

namespace models {

namespace json = framework::json;

constexpr auto kPsychotherapiesFields = json::fields<Psychotherapies>(
    "Psychotherapies", json::field("psychotherapies", &Psychotherapies::psychotherapies));

Psychotherapies Psychotherapies::fromJson(const framework::Json& j) {
    return kPsychotherapiesFields.decode(j);
}

framework::Json Psychotherapies::toJson() const { return kPsychotherapiesFields.encode(*this); }

double Psychotherapies::calculateWidth(double width) const {
    return cardWidth(width, psychotherapies.size(), 110, 400, width - 110);
}

}  // namespace models
