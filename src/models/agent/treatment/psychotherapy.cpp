#include "models/agent/treatment/psychotherapy.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kPsychotherapyFields =
    json::fields<Psychotherapy>("Psychotherapy", json::required("name", &Psychotherapy::name),
                                json::field("description", &Psychotherapy::description),
                                json::field("duration", &Psychotherapy::duration),
                                json::field("frequency", &Psychotherapy::frequency),
                                json::field("notes", &Psychotherapy::notes),
                                json::field("references", &Psychotherapy::references));

Psychotherapy Psychotherapy::fromJson(const framework::Json& j) {
    return kPsychotherapyFields.decode(j);
}

framework::Json Psychotherapy::toJson() const { return kPsychotherapyFields.encode(*this); }

}  // namespace models
