#include "devserver/endpoints/studio_endpoints.h"

#include <SQLiteCpp/Statement.h>

#include <string_view>

#include "devserver/dev_server.h"
#include "devserver/endpoints/request_body.h"
#include "devserver/endpoints/template_endpoints.h"

namespace devserver {

namespace {

struct StudioKind {
    const char* table;
    const char* listPath;
    const char* addPath;
    // The one text field besides the name that the records carry.
    const char* detailKey;
};

constexpr StudioKind kStudioKinds[] = {
    {"studio_templates", "/workbench/queryStudioTemplates", "/workbench/addStudioTemplate",
     "description"},
    {"studio_datasets", "/workbench/queryStudioDatasets", "/workbench/addStudioDataset", "code"},
};

Json studioRow(DevDatabase& db, SQLite::Statement& q, const StudioKind& kind) {
    if (std::string_view(kind.table) == "studio_templates") {
        return studioTemplateRecord(db, q.getColumn(0).getInt64());
    }
    Json row;
    row["id"] = q.getColumn(0).getInt64();
    row["name"] = q.getColumn(1).getString();
    row[kind.detailKey] = q.getColumn(2).getString();
    row["projectId"] = q.getColumn(3).getInt64();
    row["productLine"] = q.getColumn(4).getInt64();
    if (std::string_view(kind.table) == "studio_datasets") {
        // The dataset record's other keys; the creation form sends only name and code.
        row["userId"] = 0;
        row["description"] = "";
        row["type"] = 30;
        row["status"] = 1;
        row["createTime"] = 1767225600000;
        row["updateTime"] = 1767225600000;
    }
    return row;
}

qint64 insertRow(DevDatabase& database, const StudioKind& kind, const QString& name,
                 const QString& detail, qint64 projectId, qint64 productLine) {
    SQLite::Statement insert(database.db(),
                             std::string("INSERT INTO ") + kind.table +
                                 " (name, detail, project_id, product_line) VALUES (?, ?, ?, ?)");
    insert.bind(1, name.toStdString());
    insert.bind(2, detail.toStdString());
    insert.bind(3, static_cast<int64_t>(projectId));
    insert.bind(4, static_cast<int64_t>(productLine));
    insert.exec();
    return database.db().getLastInsertRowid();
}

void seedStudio(DevDatabase& database) {
    for (const StudioKind& kind : kStudioKinds) {
        database.db().exec(std::string("CREATE TABLE IF NOT EXISTS ") + kind.table +
                           " (id INTEGER PRIMARY KEY, name TEXT, detail TEXT,"
                           "  project_id INTEGER, product_line INTEGER)");
    }
    SQLite::Statement existing(database.db(), "SELECT COUNT(*) FROM studio_templates");
    existing.executeStep();
    if (existing.getColumn(0).getInt64() > 0) return;
    insertRow(database, kStudioKinds[0], QStringLiteral("预问诊模板"),
              QStringLiteral("门诊预问诊的标准流程"), -1, 1);
    insertRow(database, kStudioKinds[1], QStringLiteral("睡眠知识库"), QStringLiteral("sleep_kb"),
              -1, 1);
}

// "<path>/<projectId>/<productLine>"
void registerList(DevServer& server, const StudioKind& kind, qint64 projectId, qint64 line) {
    DevDatabase& db = server.database();
    server.addEndpoint(QString::fromLatin1(kind.listPath) + u'/' + QString::number(projectId) +
                           u'/' + QString::number(line),
                       [&db, &kind, projectId, line](const DevRequest&) {
                           SQLite::Statement q(db.db(),
                                               std::string("SELECT id, name, detail, project_id,"
                                                           " product_line FROM ") +
                                                   kind.table +
                                                   " WHERE project_id = ? AND product_line = ?"
                                                   " ORDER BY id");
                           q.bind(1, static_cast<int64_t>(projectId));
                           q.bind(2, static_cast<int64_t>(line));
                           Json items = Json::array();
                           while (q.executeStep()) items.push_back(studioRow(db, q, kind));
                           return ok(items);
                       });
}

}  // namespace

namespace {

// Every dataset, one dataset, and whether a code is taken (the code is one path segment).
void registerDatasetQueries(DevServer& server) {
    DevDatabase& db = server.database();
    static const StudioKind& kDatasets = kStudioKinds[1];
    const std::string select =
        std::string("SELECT id, name, detail, project_id, product_line FROM ") + kDatasets.table;
    server.addEndpoint("/workbench/queryStudioDatasets", [&db, select](const DevRequest&) {
        SQLite::Statement q(db.db(), select + " ORDER BY id");
        Json items = Json::array();
        while (q.executeStep()) items.push_back(studioRow(db, q, kDatasets));
        return ok(items);
    });
    server.addEndpoint("/workbench/queryStudioDataset/{id}", [&db, select](const DevRequest& r) {
        SQLite::Statement q(db.db(), select + " WHERE id = ?");
        q.bind(1, static_cast<int64_t>(r.pathId.toLongLong()));
        if (!q.executeStep()) throw EnvelopeError(404, QStringLiteral("数据集不存在"));
        return ok(studioRow(db, q, kDatasets));
    });
    server.addEndpoint("/workbench/globalCodeExist/{id}", [&db](const DevRequest& r) {
        // Appended, not added: g++ 12 warns falsely on a moved temporary here (array-bounds).
        const std::string sql = std::string("SELECT COUNT(*) FROM ")
                                    .append(kDatasets.table)
                                    .append(" WHERE detail = ?");
        SQLite::Statement q(db.db(), sql);
        q.bind(1, r.pathId.toStdString());
        q.executeStep();
        return ok(q.getColumn(0).getInt64() > 0 || r.pathId == u"kb01");
    });
}

}  // namespace

void registerStudioEndpoints(DevServer& server) {
    DevDatabase& db = server.database();
    seedStudio(db);
    registerDatasetQueries(server);
    for (const StudioKind& kind : kStudioKinds) {
        registerList(server, kind, -1, 1);
        server.addEndpoint(kind.addPath, [&db, &kind](const DevRequest& r) {
            const QString name = bodyString(r, "name");
            if (name.trimmed().isEmpty())
                throw EnvelopeError(400, QStringLiteral("参数错误: name"));
            const qint64 projectId = bodyInt(r, "projectId");
            const qint64 line = bodyInt(r, "productLine");
            const QString detail = bodyString(r, kind.detailKey);
            const qint64 id = insertRow(db, kind, name, detail, projectId, line);
            if (std::string_view(kind.table) == "studio_templates" && r.accountId) {
                recordTemplateOwner(db, id, *r.accountId);
            }
            SQLite::Statement q(db.db(), std::string("SELECT id, name, detail, project_id,"
                                                     " product_line FROM ") +
                                             kind.table + " WHERE id = ?");
            q.bind(1, static_cast<int64_t>(id));
            q.executeStep();
            return ok(studioRow(db, q, kind));
        });
    }
}

}  // namespace devserver
