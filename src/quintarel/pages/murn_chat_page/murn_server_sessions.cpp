#include "quintarel/pages/murn_chat_page/murn_server_sessions.h"

#include "models/research/user_session.h"

namespace quintarel {

namespace {

QString detailText(const framework::Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return {};
    return framework::json::utf8Text(it->get<std::string>());
}

}  // namespace

framework::Json parseSessionDetail(const QString& detail) {
    if (detail.isEmpty()) return framework::Json::object();
    std::optional<framework::Json> parsed = framework::json::tryParse(detail.toUtf8());
    if (!parsed || !parsed->is_object()) return framework::Json::object();
    return std::move(*parsed);
}

bool isCurrentMurnSession(const models::UserSession& session, const QString& murnId) {
    if (session.tableType != kMurnSessionTableType) return false;
    const framework::Json detail = parseSessionDetail(session.detail);
    const QString detailMurnId = detailText(detail, "murnId");
    if (!detailMurnId.isEmpty()) return detailMurnId == murnId;
    const QString bizType = detailText(detail, "bizType");
    if (!bizType.isEmpty()) return bizType == QLatin1String("murn");
    return true;
}

QList<models::UserSession> filterMurnSessions(const QList<models::UserSession>& sessions,
                                              const QString& murnId) {
    QList<models::UserSession> belonging;
    for (const models::UserSession& session : sessions) {
        if (isCurrentMurnSession(session, murnId)) belonging << session;
    }
    return belonging;
}

std::optional<QString> extractUuidFromDetail(const framework::Json& detail) {
    const auto it = detail.find("uuid");
    if (it == detail.end() || !it->is_string()) return std::nullopt;
    return framework::json::utf8Text(it->get<std::string>());
}

QString serverSessionUuid(const models::UserSession& session) {
    if (const auto fromDetail = extractUuidFromDetail(parseSessionDetail(session.detail))) {
        return *fromDetail;
    }
    return session.uuid;
}

}  // namespace quintarel
