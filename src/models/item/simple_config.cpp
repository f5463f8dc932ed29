#include "models/item/simple_config.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kSimpleConfigFields = json::fields<SimpleConfig>(
    "SimpleConfig", json::required("id", &SimpleConfig::id),
    json::required("name", &SimpleConfig::name), json::required("img", &SimpleConfig::img));

}  // namespace

SimpleConfig SimpleConfig::fromJson(const framework::Json& j) {
    return kSimpleConfigFields.decode(j);
}
framework::Json SimpleConfig::toJson() const { return kSimpleConfigFields.encode(*this); }

SimpleConfig SimpleConfig::emptyConfig() {
    return SimpleConfig{-1, QStringLiteral("无"), QString()};
}

}  // namespace models
