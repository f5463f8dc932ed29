#pragma once

#include <QCoroTask>
#include <QList>

#include "framework/data/network/http/base_api.h"
#include "framework/models/chat/chat_config.h"
#include "framework/models/lobby/nav_category.h"
#include "models/engine/info/nav_flow_info.h"
#include "models/item/merchant_config_data.h"

namespace models {

// The item configuration of the backend: navigation flows and categories, short configuration
// lists and the tenant configuration. Every failure (request, envelope, decoding) goes through
// onError and is thrown again; nothing is cached or stored here.
class ItemConfigApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // The navigation flow `id`; the reply's data is its JSON text, which must hold an object.
    QCoro::Task<engine::NavFlowInfo> queryNavJsonInfo(qint64 id);
    QCoro::Task<QList<framework::NavCategory>> queryConfigResources(qint64 productLine);
    QCoro::Task<QList<framework::NavCategory>> queryConfigResourcesByLanguage(qint64 language);
    QCoro::Task<QList<framework::ChatConfig>> queryConfigResSimples(qint64 kind);
    QCoro::Task<MerchantConfigData> queryMerchantConfig();
    // The tenant configuration by application id; asked before login, so it carries no token.
    QCoro::Task<MerchantConfigData> queryAllMerchantConfig(qint64 appId);
};

}  // namespace models
