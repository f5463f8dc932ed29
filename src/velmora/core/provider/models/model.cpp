#include "velmora/core/provider/models/model.h"

#include "framework/core/json/json_fields.h"

namespace velmora {

namespace {

namespace json = framework::json;

constexpr auto kModelAPIFields =
    json::fields<ModelAPI>("ModelAPI", json::field("id", &ModelAPI::id),
                           json::field("url", &ModelAPI::url), json::field("npm", &ModelAPI::npm));

constexpr auto kModelModalitiesFields = json::fields<ModelModalities>(
    "ModelModalities", json::field("text", &ModelModalities::text),
    json::field("audio", &ModelModalities::audio), json::field("image", &ModelModalities::image),
    json::field("video", &ModelModalities::video), json::field("pdf", &ModelModalities::pdf));

constexpr auto kModelCostFields = json::fields<ModelCost>(
    "ModelCost", json::field("input", &ModelCost::input), json::field("output", &ModelCost::output),
    json::field("cacheRead", &ModelCost::cacheRead),
    json::field("cacheWrite", &ModelCost::cacheWrite),
    json::field("contextOver200K", &ModelCost::contextOver200K));

constexpr auto kModelLimitFields = json::fields<ModelLimit>(
    "ModelLimit", json::field("context", &ModelLimit::context),
    json::field("input", &ModelLimit::input), json::field("output", &ModelLimit::output));

}  // namespace

Json ModelAPI::toJson() const { return kModelAPIFields.encode(*this); }
Json ModelModalities::toJson() const { return kModelModalitiesFields.encode(*this); }
Json ModelCost::toJson() const { return kModelCostFields.encode(*this); }
Json ModelLimit::toJson() const { return kModelLimitFields.encode(*this); }

Json ModelCapabilities::toJson() const {
    Json j = Json::object();
    j["temperature"] = temperature;
    j["reasoning"] = reasoning;
    j["attachment"] = attachment;
    j["toolcall"] = toolcall;
    j["input"] = input.toJson();
    j["output"] = output.toJson();
    j["interleaved"] = interleaved;
    return j;
}

QString modelStatusName(ModelStatus status) {
    switch (status) {
        case ModelStatus::alpha:
            return QStringLiteral("alpha");
        case ModelStatus::beta:
            return QStringLiteral("beta");
        case ModelStatus::deprecated:
            return QStringLiteral("deprecated");
        case ModelStatus::active:
            break;
    }
    return QStringLiteral("active");
}

Json Model::toJson() const {
    Json j = Json::object();
    j["id"] = id;
    j["providerID"] = providerID;
    j["api"] = api.toJson();
    j["name"] = name;
    j["family"] = json::orNull(family);
    j["capabilities"] = capabilities.toJson();
    j["cost"] = cost.toJson();
    j["limit"] = limit.toJson();
    j["status"] = modelStatusName(status);
    j["options"] = options;
    j["headers"] = headers;
    j["variants"] = variants;
    j["releaseDate"] = json::orNull(releaseDate);
    return j;
}

}  // namespace velmora
