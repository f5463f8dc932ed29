#include "models/hospital/torvanel/ora_dept.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace {

namespace json = framework::json;

constexpr auto kOraDeptFields =
    json::fields<OraDept>("OraDept", json::field("id", &OraDept::id),
                          json::field("name", &OraDept::name), json::field("code", &OraDept::code));

}  // namespace

OraDept OraDept::fromJson(const framework::Json& j) { return kOraDeptFields.decode(j); }
framework::Json OraDept::toJson() const { return kOraDeptFields.encode(*this); }

}  // namespace models
