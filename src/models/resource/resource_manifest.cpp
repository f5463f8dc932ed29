#include "models/resource/resource_manifest.h"

#include "framework/core/json/value_text.h"

namespace models {

namespace {

using framework::Json;

// The manifest's text list: the text elements of a list, others dropped.
QList<QString> manifestTextList(const Json& j, const char* key) {
    QList<QString> out;
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return out;
    for (const Json& e : *it) {
        if (e.is_string()) out.append(framework::json::utf8Text(e.get<std::string>()));
    }
    return out;
}

// The manifest's object list: the object elements of a list, others dropped.
QList<Json> manifestObjectList(const Json& j, const char* key) {
    QList<Json> out;
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return out;
    for (const Json& e : *it) {
        if (e.is_object()) out.append(e);
    }
    return out;
}

}  // namespace

ResourceTrigger ResourceTrigger::fromJson(const Json& j) {
    ResourceTrigger trigger;
    if (auto type = framework::json::optString(j, "type")) trigger.type = *type;
    auto value = j.find("value");
    if (value != j.end() && value->is_array()) {
        for (const Json& e : *value) trigger.values.append(framework::json::valueText(e));
    } else if (value != j.end() && value->is_string()) {
        trigger.values.append(framework::json::utf8Text(value->get<std::string>()));
    }
    return trigger;
}

Json ResourceTrigger::toJson() const {
    Json j = Json::object();
    j["type"] = type;
    j["value"] = values;
    return j;
}

QString ResourceTrigger::toString() const {
    return QStringLiteral("ResourceTrigger(type=") + type + QStringLiteral(", values=[") +
           values.join(QStringLiteral(", ")) + QStringLiteral("])");
}

ResourceRollout ResourceRollout::fromJson(const Json& j) {
    ResourceRollout rollout;
    rollout.percentage = framework::json::optDouble(j, "percentage");
    rollout.merchantAllowlist = manifestTextList(j, "merchantAllowlist");
    rollout.merchantDenylist = manifestTextList(j, "merchantDenylist");
    rollout.hashSalt = framework::json::stringOr(j, "hashSalt", QString());
    return rollout;
}

Json ResourceRollout::toJson() const {
    Json j = Json::object();
    if (percentage) j["percentage"] = *percentage;
    if (!merchantAllowlist.isEmpty()) j["merchantAllowlist"] = merchantAllowlist;
    if (!merchantDenylist.isEmpty()) j["merchantDenylist"] = merchantDenylist;
    if (!hashSalt.isEmpty()) j["hashSalt"] = hashSalt;
    return j;
}

const ResourceManifest& ResourceManifest::empty() {
    static const ResourceManifest manifest;
    return manifest;
}

ResourceManifest ResourceManifest::fromJson(const std::optional<Json>& input) {
    if (!input || !input->is_object()) return empty();
    const Json& j = *input;
    ResourceManifest manifest;
    manifest.provides = manifestTextList(j, "provides");
    manifest.requires_ = manifestTextList(j, "requires");
    for (const QString& text : manifestTextList(j, "exposes")) {
        if (auto urn = ResourceUrn::tryParse(text)) manifest.exposes.append(*urn);
    }
    for (const Json& trigger : manifestObjectList(j, "triggers")) {
        manifest.triggers.append(ResourceTrigger::fromJson(trigger));
    }
    if (const Json* rollout = framework::json::optObject(j, "rollout")) {
        manifest.rollout = ResourceRollout::fromJson(*rollout);
    }
    return manifest;
}

Json ResourceManifest::toJson() const {
    Json j = Json::object();
    if (!provides.isEmpty()) j["provides"] = provides;
    if (!requires_.isEmpty()) j["requires"] = requires_;
    if (!exposes.isEmpty()) {
        Json urns = Json::array();
        for (const ResourceUrn& urn : exposes) urns.push_back(urn.toString());
        j["exposes"] = std::move(urns);
    }
    if (!triggers.isEmpty()) j["triggers"] = triggers;
    if (rollout) j["rollout"] = rollout->toJson();
    return j;
}

bool ResourceManifest::isEmpty() const {
    return provides.isEmpty() && requires_.isEmpty() && exposes.isEmpty() && triggers.isEmpty() &&
           !rollout;
}

}  // namespace models
