#include "support/murn_chat_stand_in.h"

#include "devserver/endpoints/session_endpoints.h"
#include "framework/core/json/json.h"

namespace testing_support::murnchat {

namespace {

using devserver::Json;

QString detailText(const Json& detail) { return framework::json::dump(detail); }

QString conversation(const QString& question, const QString& answer) {
    Json prompts = Json::array();
    prompts.push_back(Json{{"role", "user"}, {"content", question}});
    prompts.push_back(Json{{"role", "assistant"}, {"content", answer}});
    return framework::json::dump(prompts);
}

}  // namespace

void seedSessions(devserver::DevServer& server, qint64 accountId, qint64 murnId, qint64 otherMurnId,
                  const QString& hostName) {
    const QString device = QStringLiteral("windows:") + hostName;
    const QString own = QString::number(murnId);
    const QString other = QString::number(otherMurnId);
    constexpr qint64 minute = 60 * 1000;
    const QList<devserver::SeededUserSession> sessions = {
        {kOwnUuid, QStringLiteral("本助理的会话"), QStringLiteral("好的。"),
         conversation(QStringLiteral("帮我看看数据"), QStringLiteral("好的。")),
         detailText(Json{{"uuid", kOwnUuid.toStdString()},
                         {"bizType", "murn"},
                         {"murnId", own.toStdString()},
                         {"deviceId", device.toStdString()}}),
         1 * minute, 43, murnId},
        {kOtherMurnUuid, QStringLiteral("另一个助理的会话"), QString(),
         conversation(QStringLiteral("你好"), QStringLiteral("你好！")),
         detailText(Json{{"uuid", kOtherMurnUuid.toStdString()},
                         {"bizType", "murn"},
                         {"murnId", other.toStdString()}}),
         2 * minute, 43, otherMurnId},
        {kBizTypeOnlyUuid, QStringLiteral("只有业务类型的会话"), QString(),
         conversation(QStringLiteral("问题"), QStringLiteral("回答")),
         detailText(Json{{"uuid", kBizTypeOnlyUuid.toStdString()}, {"bizType", "murn"}}),
         3 * minute},
        {kNeitherKeyUuid, QStringLiteral("旧版会话"), QString(),
         conversation(QStringLiteral("旧问题"), QStringLiteral("旧回答")),
         detailText(Json{{"uuid", kNeitherKeyUuid.toStdString()}, {"product", 0}}), 4 * minute},
        {kInvalidDetailUuid, QStringLiteral("详情损坏的会话"), QString(),
         conversation(QStringLiteral("问"), QStringLiteral("答")), QStringLiteral("{not json"),
         5 * minute},
        {kUuidOnlyUuid, QStringLiteral("只有标识的会话"), QString(),
         conversation(QStringLiteral("问"), QStringLiteral("答")),
         detailText(Json{{"uuid", kUuidOnlyUuid.toStdString()}}), 6 * minute},
        {kServerOnlyUuid, QStringLiteral("服务器上的会话"),
         QStringLiteral("这是服务器保存的回答。"),
         conversation(QStringLiteral("服务器上的问题"), QStringLiteral("这是服务器保存的回答。")),
         detailText(Json{{"uuid", kServerOnlyUuid.toStdString()},
                         {"bizType", "murn"},
                         {"murnId", own.toStdString()},
                         {"deviceId", device.toStdString()}}),
         7 * minute, 43, murnId},
    };
    for (const devserver::SeededUserSession& s : sessions)
        devserver::insertUserSession(server, accountId, s);
}

QString SavedSession::uuid() const {
    return QString::fromStdString(body.value("uuid", std::string()));
}

qint64 SavedSession::keyId() const { return body.value("keyId", qint64(0)); }

qint64 SavedSession::tableType() const { return body.value("tableType", qint64(0)); }

QList<SavedSession> savedSessions(const devserver::DevServer& server) {
    QList<SavedSession> saved;
    for (const devserver::RecordedRequest& r :
         server.requestsTo(QStringLiteral("/user/saveUserSession"))) {
        SavedSession s;
        s.body = r.body;
        const Json detail = r.body.value("detail", Json());
        if (detail.is_string())
            s.detail =
                framework::json::tryParse(QByteArray::fromStdString(detail.get<std::string>()))
                    .value_or(Json());
        saved.append(std::move(s));
    }
    return saved;
}

void failAddUserTask(devserver::DevServer& server, int times) {
    devserver::Fault fault;
    fault.envelopeCode = 500;
    fault.errorMsg = QStringLiteral("任务创建失败");
    fault.times = times;
    server.injectFault(QStringLiteral("/user/addUserTask"), fault);
}

void delayAddUserTask(devserver::DevServer& server, int delayMs, int times) {
    devserver::Fault fault;
    fault.delayMs = delayMs;
    fault.times = times;
    server.injectFault(QStringLiteral("/user/addUserTask"), fault);
}

QList<devserver::Json> postedUserTasks(const devserver::DevServer& server) {
    QList<Json> bodies;
    for (const devserver::RecordedRequest& r :
         server.requestsTo(QStringLiteral("/user/addUserTask")))
        bodies.append(r.body);
    return bodies;
}

}  // namespace testing_support::murnchat
