#include "models/api/item_config_api.h"

#include "framework/core/json/json_dom_document.h"
#include "framework/core/json/json_fields_dom.h"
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
        const QByteArray text = framework::json::toString(data, "data").toUtf8();
        // The nodes are read from simdjson's tree: only their data is built as Json.
        const auto document = framework::json::DomDocument::parse(text);
        if (!document) {
            // The document says only whether; parse says why.
            framework::json::parse(text);
            throw framework::JsonTypeError("<document>", "malformed JSON text");
        }
        const framework::json::DomValue flow = document->root();
        framework::json::fields_detail::expectDomObject(flow, "data");
        co_return engine::NavFlowInfo::fromDom(flow);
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
