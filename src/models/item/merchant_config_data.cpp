#include "models/item/merchant_config_data.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kMerchantConfigDataFields = json::fields<MerchantConfigData>(
    "MerchantConfigData", json::field("packages", &MerchantConfigData::packages),
    json::field("maps", &MerchantConfigData::maps),
    json::field("providers", &MerchantConfigData::providers),
    json::field("inpatientDept", &MerchantConfigData::inpatientDept),
    json::field("outpatientDept", &MerchantConfigData::outpatientDept));

}  // namespace

QList<framework::OptionItem> MerchantConfigData::providerOptions() const {
    return providers ? providers->options : QList<framework::OptionItem>{};
}

QString MerchantConfigData::providerConfig() const {
    return providers ? providers->config : QString();
}

MerchantConfigData MerchantConfigData::fromJson(const framework::Json& j) {
    return kMerchantConfigDataFields.decode(j);
}

framework::Json MerchantConfigData::toJson() const {
    return kMerchantConfigDataFields.encode(*this);
}

}  // namespace models
