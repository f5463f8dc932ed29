#include "models/api/session_api.h"

#include <QUrl>

#include "framework/config/config.h"
#include "framework/data/network/endpoints.h"

namespace models {

namespace json = framework::json;

bool SessionApi::holdsConversation(const QString& prompts) {
    if (prompts.trimmed().isEmpty()) return false;
    try {
        const framework::Json decoded = json::parse(prompts);
        if (!decoded.is_array()) return false;
        for (const framework::Json& item : decoded) {
            if (!item.is_object()) continue;
            const std::optional<QString> role = json::optString(item, "role");
            const QString content = json::optString(item, "content").value_or(QString()).trimmed();
            if ((role == u"user" || role == u"assistant") && !content.isEmpty()) return true;
        }
    } catch (const framework::JsonDecodeError&) {
    }
    return false;
}

QString SessionApi::normalizedDetail(const QString& detail, const QString& uuid) {
    framework::Json object{{"uuid", uuid}};
    if (!detail.trimmed().isEmpty()) {
        if (std::optional<framework::Json> decoded = json::tryParse(detail.toUtf8());
            decoded && decoded->is_object()) {
            object = std::move(*decoded);
        }
    }
    if (json::optString(object, "uuid").value_or(QString()).isEmpty()) object["uuid"] = uuid;
    return json::dump(object);
}

QCoro::Task<framework::Json> SessionApi::saveSession(SessionSaveRequest request) {
    if (!holdsConversation(request.prompts)) co_return framework::Json::object();
    try {
        const QString detail = normalizedDetail(request.detail, request.uuid);
        const framework::Json body{{"id", request.id},
                                   {"uuid", request.uuid},
                                   {"title", request.title},
                                   {"model", request.model},
                                   {"tableType", kAgentChatTableType},
                                   {"userId", request.userId},
                                   {"twinId", request.twinId},
                                   {"prompts", request.prompts},
                                   {"message", request.message},
                                   {"keyId", request.keyId},
                                   {"detail", detail},
                                   {"product", framework::Config::productLine}};
        auto request = dioClient().post(framework::Endpoints::saveUserSession(), body);
        const framework::Json reply = co_await std::move(request);
        const framework::Json& data = dataOf(reply);
        co_return data.is_object() ? data : framework::Json::object();
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<framework::PageResult<UserSession>> SessionApi::querySessionPage(qint64 userId,
                                                                             qint64 twinId,
                                                                             int current,
                                                                             int tableType) {
    try {
        const framework::Json body{{"userId", userId},       {"twinId", twinId},
                                   {"tableType", tableType}, {"current", current},
                                   {"size", kPageSize},      {"keyId", 0}};
        const framework::Json reply =
            co_await dioClient().post(framework::Endpoints::queryUserSessionPage(), body);
        co_return framework::PageResult<UserSession>::fromJson(dataOf(reply),
                                                               &UserSession::fromJson);
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<std::optional<UserSession>> SessionApi::querySession(QString path) {
    try {
        // A named task: g++ 12 destroys temporaries of a co_await expression twice.
        auto request = dioClient().get(path);
        const framework::Json reply = co_await std::move(request);
        const framework::Json& data = dataOf(reply);
        if (data.is_null()) co_return std::nullopt;
        co_return UserSession::fromJson(data);
    } catch (...) {
        onError(std::current_exception());
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<UserSession>> SessionApi::querySessionById(qint64 id) {
    return querySession(framework::Endpoints::queryUserSession() + u'/' + QString::number(id));
}

QCoro::Task<std::optional<UserSession>> SessionApi::querySessionByUuid(qint64 userId, qint64 twinId,
                                                                       QString uuid) {
    // The uuid is one path segment, whatever it holds.
    return querySession(framework::Endpoints::queryUserSessionByUuid() + u'/' +
                        QString::number(userId) + u'/' + QString::number(twinId) + u'/' +
                        QString::fromLatin1(QUrl::toPercentEncoding(uuid)));
}

QCoro::Task<bool> SessionApi::deleteSessionById(qint64 id) {
    try {
        const framework::Json reply = co_await dioClient().get(
            framework::Endpoints::deleteUserSession() + u'/' + QString::number(id));
        framework::json::expectObject(reply, "reply");
        co_return framework::json::optBool(reply, "success").value_or(false);
    } catch (...) {
        onError(std::current_exception());
    }
    co_return false;
}

}  // namespace models
