#include "devserver/endpoints/template_endpoints.h"

#include <SQLiteCpp/Statement.h>

#include "devserver/dev_server.h"
#include "devserver/endpoints/account_json.h"
#include "devserver/endpoints/request_body.h"
#include "devserver/fixtures/flow_fixtures.h"

namespace devserver {

namespace {

constexpr const char* kTemplateColumns =
    "SELECT t.id, t.name, t.detail, COALESCE(s.type, 0), COALESCE(s.status, 0), t.project_id"
    " FROM studio_templates t LEFT JOIN studio_template_state s ON s.template_id = t.id";

// The document-kind key of a scene type, as the seeded kinds carry it.
const char* keyOfType(qint64 type) {
    switch (type) {
        case 1:
            return "tmp-pre-inquiry";
        case 2:
            return "tmp-chat";
        default:
            return "tmp-generate";
    }
}

// The creator of a template; seeded ones belong to the demo account.
qint64 templateOwner(DevDatabase& db, qint64 id) {
    SQLite::Statement q(db.db(),
                        "SELECT user_id FROM studio_template_owners WHERE template_id = ?");
    q.bind(1, static_cast<int64_t>(id));
    return q.executeStep() ? q.getColumn(0).getInt64() : db.demoAccountId();
}

Json templateRow(DevDatabase& db, SQLite::Statement& q) {
    const qint64 id = q.getColumn(0).getInt64();
    const qint64 type = q.getColumn(3).getInt64();
    return {{"id", id},
            {"userId", templateOwner(db, id)},
            {"name", q.getColumn(1).getString()},
            {"description", q.getColumn(2).getString()},
            {"config", nullptr},
            {"projectId", q.getColumn(5).getInt64()},
            {"jsonId", 100 + id},
            {"flowType", -1},
            {"type", type},
            {"key", keyOfType(type)},
            {"status", q.getColumn(4).getInt64()},
            {"createTime", 1767225600000},
            {"updateTime", 1767225600000}};
}

std::optional<qint64> templateNamed(DevDatabase& db, const char* name) {
    SQLite::Statement q(db.db(), "SELECT id FROM studio_templates WHERE name = ?");
    q.bind(1, name);
    if (!q.executeStep()) return std::nullopt;
    return q.getColumn(0).getInt64();
}

void seedState(DevDatabase& db, qint64 id, qint64 type, const char* fixture, bool asText,
               qint64 status = 0) {
    SQLite::Statement insert(db.db(),
                             "INSERT OR IGNORE INTO studio_template_state"
                             " (template_id, type, status, nodes, nodes_as_text)"
                             " VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, static_cast<int64_t>(id));
    insert.bind(2, static_cast<int64_t>(type));
    insert.bind(3, static_cast<int64_t>(status));
    insert.bind(4, fixture ? flowFixture(QString::fromLatin1(fixture)).toStdString() : "[]");
    insert.bind(5, asText ? 1 : 0);
    insert.exec();
}

// A template of the tenant's studio list (project -1, product line 1), made when missing.
qint64 seedListedTemplate(DevDatabase& db, const char* name, const char* detail) {
    if (const std::optional<qint64> id = templateNamed(db, name)) return *id;
    SQLite::Statement insert(db.db(),
                             "INSERT INTO studio_templates (name, detail, project_id, product_line)"
                             " VALUES (?, ?, -1, 1)");
    insert.bind(1, name);
    insert.bind(2, detail);
    insert.exec();
    return db.db().getLastInsertRowid();
}

void seedTemplates(DevDatabase& db) {
    db.db().exec(
        "CREATE TABLE IF NOT EXISTS studio_template_state (template_id INTEGER PRIMARY KEY,"
        "  type INTEGER, status INTEGER, nodes TEXT, nodes_as_text INTEGER)");
    db.db().exec(
        "CREATE TABLE IF NOT EXISTS studio_template_owners (template_id INTEGER PRIMARY KEY,"
        "  user_id INTEGER)");
    if (const std::optional<qint64> intake = templateNamed(db, "预问诊模板")) {
        seedState(db, *intake, 1, "template_nodes_agent", false);
    }
    std::optional<qint64> journey = templateNamed(db, "随访旅程模板");
    if (!journey) {
        db.db().exec(
            "INSERT INTO studio_templates (name, detail, project_id, product_line)"
            " VALUES ('随访旅程模板', '出院后的随访旅程', -1, 3)");
        journey = db.db().getLastInsertRowid();
    }
    seedState(db, *journey, 2, "template_nodes_journey", true);
    // The candidates of the agent nodes' expert flows: a workbench flow (scene type 3) and an
    // expert twin (scene type 4) that is switched off with status 2.
    seedState(db, seedListedTemplate(db, "随访工作台流程", "出院后的随访工作台"), 3, nullptr, false,
              1);
    seedState(db, seedListedTemplate(db, "专家分身流程", "专家问诊的分身"), 4, nullptr, false, 2);
}

// A template made by creation gets its state on first change: type 0, no nodes.
void ensureState(DevDatabase& db, qint64 id) {
    SQLite::Statement insert(db.db(),
                             "INSERT OR IGNORE INTO studio_template_state"
                             " (template_id, type, status, nodes, nodes_as_text)"
                             " VALUES (?, 0, 0, '[]', 0)");
    insert.bind(1, static_cast<int64_t>(id));
    insert.exec();
}

Json templateById(DevDatabase& db, qint64 id) {
    SQLite::Statement q(db.db(), std::string(kTemplateColumns).append(" WHERE t.id = ?"));
    q.bind(1, static_cast<int64_t>(id));
    if (!q.executeStep()) throw EnvelopeError(404, QStringLiteral("模板不存在"));
    return templateRow(db, q);
}

// The template when the caller created it or is an administrator, else 406.
void requireTemplateControl(DevServer& server, const DevRequest& r, qint64 id) {
    templateById(server.database(), id);
    const auto caller = r.accountId ? server.database().accountById(*r.accountId) : std::nullopt;
    const bool owner = caller && templateOwner(server.database(), id) == caller->id;
    if (!owner && !(caller && isAdministrator(caller->type))) {
        throw EnvelopeError(406, QStringLiteral("无权限修改该模板"));
    }
}

qint64 number(const QString& text) {
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok) throw EnvelopeError(400, QStringLiteral("参数错误"));
    return n;
}

void expectMethod(const DevRequest& r, const char* method) {
    if (r.method != method) throw EnvelopeError(405, QStringLiteral("请求方法不支持"));
}

}  // namespace

Json studioTemplateRecord(DevDatabase& db, qint64 id) { return templateById(db, id); }

void recordTemplateOwner(DevDatabase& db, qint64 templateId, qint64 userId) {
    SQLite::Statement insert(db.db(),
                             "INSERT OR REPLACE INTO studio_template_owners (template_id, user_id)"
                             " VALUES (?, ?)");
    insert.bind(1, static_cast<int64_t>(templateId));
    insert.bind(2, static_cast<int64_t>(userId));
    insert.exec();
}

void registerTemplateEndpoints(DevServer& server) {
    DevDatabase& db = server.database();
    seedTemplates(db);
    server.addEndpoint("/workbench/queryStudioTemplatesByType", [&db](const DevRequest& r) {
        expectMethod(r, "POST");
        SQLite::Statement q(db.db(), std::string(kTemplateColumns) +
                                         " WHERE t.project_id = ? AND t.product_line = ?"
                                         " AND s.type = ? ORDER BY t.id");
        q.bind(1, static_cast<int64_t>(bodyInt(r, "projectId")));
        q.bind(2, static_cast<int64_t>(bodyInt(r, "productLine")));
        q.bind(3, static_cast<int64_t>(bodyInt(r, "type")));
        Json items = Json::array();
        while (q.executeStep()) items.push_back(templateRow(db, q));
        return ok(items);
    });
    // The tenant's lists of the other product lines (line 1 is the studio's own endpoint).
    server.addEndpoint("/workbench/queryStudioTemplates/-1/{id}", [&db](const DevRequest& r) {
        SQLite::Statement q(db.db(), std::string(kTemplateColumns) +
                                         " WHERE t.project_id = -1 AND t.product_line = ?"
                                         " ORDER BY t.id");
        q.bind(1, static_cast<int64_t>(number(r.pathId)));
        Json items = Json::array();
        while (q.executeStep()) items.push_back(templateRow(db, q));
        return ok(items);
    });
    server.addEndpoint("/workbench/queryStudioTemplate/{id}", [&db](const DevRequest& r) {
        return ok(templateById(db, number(r.pathId)));
    });
    server.addEndpoint("/workbench/queryStudioTemplateNodes/{id}", [&db](const DevRequest& r) {
        SQLite::Statement q(db.db(),
                            "SELECT nodes, nodes_as_text FROM studio_template_state"
                            " WHERE template_id = ?");
        const qint64 id = number(r.pathId);
        templateById(db, id);
        ensureState(db, id);
        q.bind(1, static_cast<int64_t>(id));
        q.executeStep();
        const std::string nodes = q.getColumn(0).getString();
        if (q.getColumn(1).getInt() != 0) return ok(nodes);
        return ok(framework::json::parse(QByteArray::fromStdString(nodes)));
    });
    server.addEndpoint("/workbench/updateStudioTemplateNodes", [&db, &server](const DevRequest& r) {
        expectMethod(r, "POST");
        const qint64 id = bodyInt(r, "templateId");
        const QString text = bodyString(r, "nodes");
        const Json nodes = framework::json::tryParse(text.toUtf8()).value_or(Json());
        if (!nodes.is_array()) throw EnvelopeError(400, QStringLiteral("参数错误: nodes"));
        requireTemplateControl(server, r, id);
        ensureState(db, id);
        SQLite::Statement update(db.db(),
                                 "UPDATE studio_template_state SET nodes = ?, nodes_as_text = 1"
                                 " WHERE template_id = ?");
        update.bind(1, nodes.dump());
        update.bind(2, static_cast<int64_t>(id));
        update.exec();
        return ok(nodes.dump());
    });
    server.addEndpoint(
        "/workbench/updateStudioTemplateStatus/{path}", [&db, &server](const DevRequest& r) {
            expectMethod(r, "PUT");
            if (r.pathSegments.size() != 2) throw EnvelopeError(400, QStringLiteral("参数错误"));
            const qint64 id = number(r.pathSegments[0]);
            requireTemplateControl(server, r, id);
            ensureState(db, id);
            SQLite::Statement update(
                db.db(), "UPDATE studio_template_state SET status = ? WHERE template_id = ?");
            update.bind(1, static_cast<int64_t>(number(r.pathSegments[1])));
            update.bind(2, static_cast<int64_t>(id));
            update.exec();
            return ok(templateById(db, id));
        });
}

}  // namespace devserver
