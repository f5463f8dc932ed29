#include "models/api/item_config_api.h"

#include "framework/data/network/endpoints.h"
#include "models/api/api_paths.h"

namespace models {

using api_paths::listOf;
using api_paths::withId;

QCoro::Task<engine::NavFlowInfo> ItemConfigApi::queryNavJsonInfo(qint64 id) {
    try {
        const QString url = withId(framework::Endpoints::queryNavJsonInfo(), id);
        auto request = dioClient().get(url);
        const framework::Json reply = co_await std::move(request);
        const framework::Json& data = dataOf(reply);
        const QString text = framework::json::toString(data, "data");
        const framework::Json flow = framework::json::parse(text);
        framework::json::expectObject(flow, "data");
        co_return engine::NavFlowInfo::fromJson(flow);
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<QList<framework::NavCategory>> ItemConfigApi::queryConfigResources(qint64 productLine) {
    try {
        const QString url = withId(framework::Endpoints::queryConfigResources(), productLine);
        auto request = dioClient().get(url);
        const framework::Json reply = co_await std::move(request);
        co_return listOf<framework::NavCategory>(dataOf(reply));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<QList<framework::NavCategory>> ItemConfigApi::queryConfigResourcesByLanguage(
    qint64 language) {
    try {
        const QString url = framework::Endpoints::queryConfigResources() + QStringLiteral("/1/") +
                            QString::number(language);
        auto request = dioClient().get(url);
        const framework::Json reply = co_await std::move(request);
        co_return listOf<framework::NavCategory>(dataOf(reply));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<QList<framework::ChatConfig>> ItemConfigApi::queryConfigResSimples(qint64 kind) {
    try {
        const QString url = withId(framework::Endpoints::queryConfigResSimples(), kind);
        auto request = dioClient().get(url);
        const framework::Json reply = co_await std::move(request);
        co_return listOf<framework::ChatConfig>(dataOf(reply));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<MerchantConfigData> ItemConfigApi::queryMerchantConfig() {
    try {
        auto request = dioClient().get(framework::Endpoints::queryMerchantConfig());
        const framework::Json reply = co_await std::move(request);
        co_return MerchantConfigData::fromJson(dataOf(reply));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<MerchantConfigData> ItemConfigApi::queryAllMerchantConfig(qint64 appId) {
    try {
        const framework::Json body = {{"appId", appId}};
        auto request = dioClient().post(framework::Endpoints::queryAllMerchantConfig(), body);
        const framework::Json reply = co_await std::move(request);
        co_return MerchantConfigData::fromJson(dataOf(reply));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

}  // namespace models
