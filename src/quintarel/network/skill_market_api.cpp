#include "quintarel/network/skill_market_api.h"

#include <QUrl>
#include <QUrlQuery>

#include "framework/core/errors.h"
#include "framework/data/network/dio_client.h"
#include "models/api/harness_api.h"
#include "quintarel/quintarel_logging.h"

namespace quintarel {

using framework::Json;

namespace {

QString marketPath(const QString& operation, const QString& id, const QString& suffix = {}) {
    return models::HarnessApi::harnessApi(operation) + u'/' +
           QString::fromLatin1(QUrl::toPercentEncoding(id)) + suffix;
}

// The JSON body of an install or uninstall.
Json murnBody(const QString& murnId) {
    Json body = Json::object();
    body["murnId"] = murnId;
    return body;
}

// The envelope's `data` when it is a map, else none.
std::optional<Json> marketData(const Json& reply) {
    if (!reply.is_object()) return std::nullopt;
    const auto it = reply.find("data");
    if (it == reply.end() || !it->is_object()) return std::nullopt;
    return *it;
}

void logMarketFailure(const QString& message, const std::exception_ptr& error) {
    qCWarning(lcQuintarel).noquote() << message << framework::errorText(error);
}

}  // namespace

SkillMarketApi::SkillMarketApi(std::shared_ptr<framework::DioClient> dioClient)
    : _dioClient(std::move(dioClient)) {}

QCoro::Task<MarketSkillPage> SkillMarketApi::queryList(std::optional<QString> category,
                                                       std::optional<QString> murnId,
                                                       std::optional<QString> keyword, qint64 page,
                                                       std::optional<QString> visibility) {
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("page"), QString::number(page));
    query.addQueryItem(QStringLiteral("size"), QString::number(kPageSize));
    if (keyword && !keyword->isEmpty()) query.addQueryItem(QStringLiteral("keyword"), *keyword);
    if (category && *category != u"all") query.addQueryItem(QStringLiteral("category"), *category);
    if (visibility && *visibility != u"all") {
        query.addQueryItem(QStringLiteral("visibility"), *visibility);
    }
    if (murnId) query.addQueryItem(QStringLiteral("murnId"), *murnId);
    try {
        const Json reply = co_await _dioClient->get(
            models::HarnessApi::harnessApi(QStringLiteral("querySkillMarketPage")), query);
        const std::optional<Json> data = marketData(reply);
        co_return data ? MarketSkillPage::fromJson(*data) : MarketSkillPage{};
    } catch (...) {
        logMarketFailure(QStringLiteral("SkillMarketApi.queryList failed"),
                         std::current_exception());
        throw;
    }
}

QCoro::Task<std::optional<MarketSkillDetail>> SkillMarketApi::getDetail(
    QString marketSkillId, std::optional<QString> murnId) {
    QUrlQuery query;
    if (murnId) query.addQueryItem(QStringLiteral("murnId"), *murnId);
    try {
        const Json reply = co_await _dioClient->get(
            marketPath(QStringLiteral("querySkillMarket"), marketSkillId), query);
        const std::optional<Json> data = marketData(reply);
        if (!data) co_return std::nullopt;
        co_return MarketSkillDetail::fromJson(*data);
    } catch (...) {
        logMarketFailure(QStringLiteral("SkillMarketApi.getDetail failed: ") + marketSkillId,
                         std::current_exception());
        throw;
    }
}

QCoro::Task<InstallResult> SkillMarketApi::install(QString marketSkillId, QString murnId) {
    try {
        const QString path = marketPath(QStringLiteral("installSkillMarket"), marketSkillId,
                                        QStringLiteral("/install"));
        const Json reply = co_await _dioClient->post(path, murnBody(murnId));
        const std::optional<Json> data = marketData(reply);
        if (!data) {
            throw framework::StateError(
                QStringLiteral("SkillMarketApi.install: empty response for ") + marketSkillId);
        }
        co_return InstallResult::fromJson(*data);
    } catch (...) {
        logMarketFailure(QStringLiteral("SkillMarketApi.install failed: ") + marketSkillId,
                         std::current_exception());
        throw;
    }
}

QCoro::Task<> SkillMarketApi::uninstall(QString marketSkillId, QString murnId) {
    try {
        const QString path = marketPath(QStringLiteral("uninstallSkillMarket"), marketSkillId,
                                        QStringLiteral("/uninstall"));
        co_await _dioClient->post(path, murnBody(murnId));
    } catch (...) {
        logMarketFailure(QStringLiteral("SkillMarketApi.uninstall failed: ") + marketSkillId,
                         std::current_exception());
        throw;
    }
}

QCoro::Task<std::optional<QString>> SkillMarketApi::publish(QString category, QString content,
                                                            QString description,
                                                            QString displayName,
                                                            QList<QString> tags,
                                                            QString visibility) {
    Json body = Json::object();
    body["name"] = displayName;
    body["description"] = description;
    body["category"] = category;
    body["tags"] = Json::array();
    for (const QString& tag : tags) body["tags"].push_back(tag);
    body["content"] = content;
    body["visibility"] = visibility;
    try {
        QCoro::Task<Json> request = _dioClient->post(
            models::HarnessApi::harnessApi(QStringLiteral("publishSkillMarket")), body);
        const Json reply = co_await std::move(request);
        const std::optional<Json> data = marketData(reply);
        if (!data) co_return std::nullopt;
        co_return framework::json::optString(*data, "marketSkillId");
    } catch (...) {
        logMarketFailure(QStringLiteral("SkillMarketApi.publish failed: ") + displayName,
                         std::current_exception());
        throw;
    }
}

}  // namespace quintarel
