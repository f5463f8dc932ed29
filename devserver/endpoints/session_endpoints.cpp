#include "devserver/endpoints/session_endpoints.h"

#include <SQLiteCpp/Statement.h>

#include <QDateTime>

#include "devserver/dev_server.h"
#include "devserver/endpoints/request_body.h"
#include "devserver/endpoints/scenario_demo_session.h"
#include "devserver/endpoints/scenario_ui_showcase_session.h"

namespace devserver {

namespace {

constexpr qint64 kSeedMinuteMs = 60 * 1000;
constexpr qint64 kSeedHourMs = 60 * kSeedMinuteMs;
constexpr qint64 kSeedDayMs = 24 * kSeedHourMs;
// The kind under which the agent chat pages store their sessions.
constexpr qint64 kAgentChatTableType = 43;

const char* const kSessionColumns =
    "id, account_id, twin_id, uuid, title, message, model, prompts, detail, table_type, key_id,"
    " create_time, update_time";

// "SELECT <the session columns>" and `rest`. Appended to one named string: GCC 12 reports a false
// out-of-bounds copy for the chained temporaries once the function is inlined.
std::string selectSessions(const char* rest) {
    std::string sql("SELECT ");
    sql.append(kSessionColumns);
    sql.append(rest);
    return sql;
}

Json sessionPrompt(const char* role, const QString& content) {
    return Json{{"role", role}, {"content", content}};
}

QString promptsText(std::initializer_list<Json> items) {
    Json list = Json::array();
    for (const Json& item : items) list.push_back(item);
    return framework::json::dump(list);
}

const QString kCriteriaAnswer = QStringLiteral(
    "以下是入组与排除标准的梳理：\n\n"
    "| 类别 | 标准 |\n"
    "| --- | --- |\n"
    "| 入组 | 18–65 岁，符合 DSM-5 诊断 |\n"
    "| 排除 | 严重躯体疾病或正在参与其他试验 |\n\n"
    "样本量按两组均数比较估算：\n\n"
    "\\[ n = \\frac{2(z_{1-\\alpha/2} + z_{1-\\beta})^2 \\sigma^2}{\\delta^2} \\]\n\n"
    "```python\n"
    "import math\n"
    "n = math.ceil(2 * (1.96 + 0.84) ** 2 * 1.0 / 0.5 ** 2)\n"
    "print(n)  # 63\n"
    "```\n");

struct SeedSession {
    QString uuid;
    QString title;
    QString message;
    QString prompts;
    QString detail;
    qint64 ageMs;
};

QList<SeedSession> demoSessions() {
    QList<SeedSession> sessions = {
        {QStringLiteral("c1f0a7"), QStringLiteral("入组标准梳理"),
         QStringLiteral("已整理入组与排除标准。"),
         promptsText(
             {sessionPrompt("user", QStringLiteral("请帮我梳理入组与排除标准，并估算样本量。")),
              sessionPrompt("assistant", kCriteriaAnswer)}),
         QStringLiteral(R"({"uuid":"c1f0a7"})"), 30 * 1000},
        {QString(), QStringLiteral("随访计划讨论"), QStringLiteral("建议每两周随访一次。"),
         promptsText({sessionPrompt("user", QStringLiteral("随访间隔多长合适？")),
                      sessionPrompt("assistant", QStringLiteral("**两周一次**较为稳妥。"))}),
         QStringLiteral(R"({"uuid":"d2e8b4"})"), 5 * kSeedMinuteMs},
        {QStringLiteral("e3a9c5"), QStringLiteral("量表数据清洗"), QString(),
         promptsText(
             {sessionPrompt("system", QStringLiteral("你是科研数据助理。")),
              sessionPrompt("user", QStringLiteral("请检查 PHQ-9 缺失值。")),
              sessionPrompt("tool", QStringLiteral("{\"missing\": 3, \"rows\": [12, 40, 57]}")),
              sessionPrompt("assistant", QStringLiteral("共有 3 条记录缺失，已列出行号。")),
              sessionPrompt("user", QStringLiteral("   "))}),
         QStringLiteral(R"({"uuid":"e3a9c5"})"), 2 * kSeedHourMs},
        {QStringLiteral("f4b0d6"), QStringLiteral("未保存对话的会话"),
         QStringLiteral("本次会话没有保存对话记录。"), QString(), QString(),
         kSeedDayMs + kSeedHourMs},
        {QStringLiteral("a5c1e7"), QStringLiteral("记录损坏的会话"),
         QStringLiteral("会话记录无法读取。"), QStringLiteral("not json ["), QString(),
         3 * kSeedDayMs},
    };
    const SeededUserSession scenario = scenarioDemoSession();
    sessions.append({scenario.uuid, scenario.title, scenario.message, scenario.prompts,
                     scenario.detail, scenario.ageMs});
    const SeededUserSession showcase = scenarioUiShowcaseSession();
    sessions.append({showcase.uuid, showcase.title, showcase.message, showcase.prompts,
                     showcase.detail, showcase.ageMs});
    for (int i = 1; sessions.size() < 24; ++i) {
        const QString n = QString::number(i);
        sessions.append(
            {QStringLiteral("b%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("历史会话 ") + n,
             QStringLiteral("第 %1 次的结论。").arg(n),
             promptsText({sessionPrompt("user", QStringLiteral("第 %1 个问题").arg(n)),
                          sessionPrompt("assistant", QStringLiteral("第 %1 个回答").arg(n))}),
             QString(), (3 + i) * kSeedDayMs});
    }
    return sessions;
}

void insertSession(SQLite::Database& db, qint64 accountId, qint64 tableType, const SeedSession& s,
                   qint64 now, qint64 keyId = 0) {
    SQLite::Statement insert(db,
                             "INSERT INTO user_sessions (account_id, twin_id, uuid, title, message,"
                             " model, prompts, detail, table_type, key_id, create_time,"
                             " update_time) VALUES (?, -1, ?, ?, ?, '', ?, ?, ?, ?, ?, ?)");
    insert.bind(1, static_cast<int64_t>(accountId));
    insert.bind(2, s.uuid.toStdString());
    insert.bind(3, s.title.toStdString());
    insert.bind(4, s.message.toStdString());
    insert.bind(5, s.prompts.toStdString());
    insert.bind(6, s.detail.toStdString());
    insert.bind(7, static_cast<int64_t>(tableType));
    insert.bind(8, static_cast<int64_t>(keyId));
    insert.bind(9, static_cast<int64_t>(now - s.ageMs));
    insert.bind(10, static_cast<int64_t>(now - s.ageMs));
    insert.exec();
}

void seedSessions(DevServer& server) {
    SQLite::Database& db = server.database().db();
    db.exec(
        "CREATE TABLE IF NOT EXISTS user_sessions (id INTEGER PRIMARY KEY, account_id INTEGER,"
        "  twin_id INTEGER, uuid TEXT, title TEXT, message TEXT, model TEXT, prompts TEXT,"
        "  detail TEXT, table_type INTEGER, key_id INTEGER, create_time INTEGER,"
        "  update_time INTEGER)");
    SQLite::Statement existing(db, "SELECT COUNT(*) FROM user_sessions");
    existing.executeStep();
    if (existing.getColumn(0).getInt64() > 0) return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 demo = server.database().demoAccountId();
    for (const SeedSession& s : demoSessions())
        insertSession(db, demo, kAgentChatTableType, s, now);
    insertSession(
        db, demo, 12,
        {QStringLiteral("c9d2f8"), QStringLiteral("其他类型的会话"), QString(),
         promptsText({sessionPrompt("user", QStringLiteral("你好"))}), QString(), kSeedHourMs},
        now);
    if (const auto admin = server.database().accountByPhone(server.settings().adminPhone)) {
        insertSession(
            db, admin->id, kAgentChatTableType,
            {QStringLiteral("d0e3a9"), QStringLiteral("管理员的会话"), QString(),
             promptsText({sessionPrompt("user", QStringLiteral("你好"))}), QString(), kSeedHourMs},
            now);
    }
}

// The record as the peer answers it; seeded addresses of the stand-in name its current port.
Json sessionJson(SQLite::Statement& q, const QString& site) {
    const auto sited = [&q, &site](const char* column) {
        return QString::fromStdString(q.getColumn(column).getString())
            .replace(kSeedSiteMarker, site);
    };
    Json s;
    s["id"] = q.getColumn("id").getInt64();
    s["text"] = "";
    s["createTime"] = q.getColumn("create_time").getInt64();
    s["type"] = 0;
    s["title"] = q.getColumn("title").getString();
    s["tableName"] = "user_session";
    s["dateTime"] = q.getColumn("create_time").getInt64();
    s["recordTime"] = "";
    s["chatId"] = -1;
    s["jsonId"] = -1;
    s["flowType"] = -1;
    s["img"] = "";
    s["userId"] = q.getColumn("account_id").getInt64();
    s["twinId"] = q.getColumn("twin_id").getInt64();
    s["startTime"] = nullptr;
    s["endTime"] = nullptr;
    s["uuid"] = q.getColumn("uuid").getString();
    s["prompts"] = q.getColumn("prompts").getString();
    s["message"] = q.getColumn("message").getString();
    s["model"] = q.getColumn("model").getString();
    s["tableType"] = q.getColumn("table_type").getInt64();
    s["keyId"] = q.getColumn("key_id").getInt64();
    s["detail"] = sited("detail");
    s["updateTime"] = q.getColumn("update_time").getInt64();
    return s;
}

void requireSessionMethod(const DevRequest& r, const char* method) {
    if (r.method != method) throw EnvelopeError(405, QStringLiteral("请求方法不支持"));
}

// The id of the last path segment, or none when it is no number.
std::optional<qint64> sessionIdOf(const DevRequest& r) {
    bool ok = false;
    const qint64 id = r.pathId.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

// The saved record's id: the account's row of that uuid, replaced, else a new row.
qint64 storeSession(SQLite::Database& db, qint64 accountId, const DevRequest& r) {
    const QString uuid = bodyString(r, "uuid");
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    SQLite::Statement existing(db,
                               "SELECT id FROM user_sessions WHERE account_id = ? AND uuid = ?");
    existing.bind(1, static_cast<int64_t>(accountId));
    existing.bind(2, uuid.toStdString());
    const bool known = existing.executeStep();
    const qint64 id = known ? existing.getColumn(0).getInt64() : 0;
    SQLite::Statement write(
        db, known ? "UPDATE user_sessions SET twin_id = ?, title = ?, message = ?, model = ?,"
                    " prompts = ?, detail = ?, table_type = ?, key_id = ?, update_time = ?"
                    " WHERE id = ?"
                  : "INSERT INTO user_sessions (twin_id, title, message, model, prompts, detail,"
                    " table_type, key_id, update_time, id, account_id, uuid, create_time)"
                    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, ?, ?, ?)");
    write.bind(1, static_cast<int64_t>(bodyInt(r, "twinId")));
    write.bind(2, bodyString(r, "title").toStdString());
    write.bind(3, bodyString(r, "message").toStdString());
    write.bind(4, bodyString(r, "model").toStdString());
    write.bind(5, bodyString(r, "prompts").toStdString());
    write.bind(6, bodyString(r, "detail").toStdString());
    write.bind(7, static_cast<int64_t>(bodyInt(r, "tableType")));
    write.bind(8, static_cast<int64_t>(bodyInt(r, "keyId")));
    write.bind(9, static_cast<int64_t>(now));
    if (known) {
        write.bind(10, static_cast<int64_t>(id));
    } else {
        write.bind(10, static_cast<int64_t>(accountId));
        write.bind(11, uuid.toStdString());
        write.bind(12, static_cast<int64_t>(now));
    }
    write.exec();
    return known ? id : db.getLastInsertRowid();
}

}  // namespace

void insertUserSession(DevServer& server, qint64 accountId, const SeededUserSession& session) {
    insertSession(server.database().db(), accountId, session.tableType,
                  {session.uuid, session.title, session.message, session.prompts, session.detail,
                   session.ageMs},
                  QDateTime::currentMSecsSinceEpoch(), session.keyId);
}

void registerSessionEndpoints(DevServer& server) {
    seedSessions(server);
    DevDatabase& db = server.database();

    server.addEndpoint("/user/queryUserSessionPage", [&server, &db](const DevRequest& r) {
        requireSessionMethod(r, "POST");
        // The list is the token's account's, whatever user the body names.
        bodyInt(r, "userId");
        bodyInt(r, "twinId");
        const qint64 tableType = bodyInt(r, "tableType");
        const qint64 current = std::max<qint64>(1, bodyInt(r, "current"));
        const qint64 size = std::max<qint64>(1, bodyInt(r, "size"));
        bodyInt(r, "keyId");
        SQLite::Statement q(db.db(),
                            selectSessions(" FROM user_sessions WHERE account_id = ? AND"
                                           " table_type = ? ORDER BY create_time DESC, id DESC"
                                           " LIMIT ? OFFSET ?"));
        q.bind(1, static_cast<int64_t>(*r.accountId));
        q.bind(2, static_cast<int64_t>(tableType));
        q.bind(3, static_cast<int64_t>(size));
        q.bind(4, static_cast<int64_t>((current - 1) * size));
        Json items = Json::array();
        while (q.executeStep()) items.push_back(sessionJson(q, server.siteUrl()));
        SQLite::Statement count(db.db(),
                                "SELECT COUNT(*) FROM user_sessions WHERE account_id = ? AND"
                                " table_type = ?");
        count.bind(1, static_cast<int64_t>(*r.accountId));
        count.bind(2, static_cast<int64_t>(tableType));
        count.executeStep();
        Json data;
        data["result"] = std::move(items);
        data["page"] =
            Json{{"size", size}, {"total", count.getColumn(0).getInt64()}, {"current", current}};
        return ok(data);
    });

    server.addEndpoint("/user/queryUserSession/{id}", [&server, &db](const DevRequest& r) {
        requireSessionMethod(r, "GET");
        const std::optional<qint64> id = sessionIdOf(r);
        if (!id) return ok(nullptr);
        SQLite::Statement q(db.db(),
                            selectSessions(" FROM user_sessions WHERE id = ? AND account_id = ?"));
        q.bind(1, static_cast<int64_t>(*id));
        q.bind(2, static_cast<int64_t>(*r.accountId));
        return ok(q.executeStep() ? sessionJson(q, server.siteUrl()) : Json(nullptr));
    });

    server.addEndpoint("/user/saveUserSession", [&server, &db](const DevRequest& r) {
        requireSessionMethod(r, "POST");
        bodyInt(r, "id");
        bodyInt(r, "userId");
        bodyInt(r, "product");
        const qint64 id = storeSession(db.db(), *r.accountId, r);
        SQLite::Statement q(db.db(), selectSessions(" FROM user_sessions WHERE id = ?"));
        q.bind(1, static_cast<int64_t>(id));
        q.executeStep();
        return ok(sessionJson(q, server.siteUrl()));
    });

    // The user id of the path is the token's account, whatever the path names.
    server.addEndpoint("/user/queryUserSessionByUuid/{path}", [&server, &db](const DevRequest& r) {
        requireSessionMethod(r, "GET");
        if (r.pathSegments.size() != 3) return ok(nullptr);
        SQLite::Statement q(db.db(),
                            selectSessions(" FROM user_sessions WHERE account_id = ? AND uuid = ?"
                                           " ORDER BY update_time DESC LIMIT 1"));
        q.bind(1, static_cast<int64_t>(*r.accountId));
        q.bind(2, r.pathSegments.at(2).toStdString());
        return ok(q.executeStep() ? sessionJson(q, server.siteUrl()) : Json(nullptr));
    });

    // The peer answers "success" beside the envelope.
    server.addEndpoint("/user/deleteUserSession/{id}", [&db](const DevRequest& r) {
        requireSessionMethod(r, "GET");
        int removed = 0;
        if (const std::optional<qint64> id = sessionIdOf(r)) {
            SQLite::Statement del(db.db(),
                                  "DELETE FROM user_sessions WHERE id = ? AND account_id = ?");
            del.bind(1, static_cast<int64_t>(*id));
            del.bind(2, static_cast<int64_t>(*r.accountId));
            removed = del.exec();
        }
        Json reply = ok(removed > 0);
        reply["success"] = removed > 0;
        return reply;
    });
}

}  // namespace devserver
