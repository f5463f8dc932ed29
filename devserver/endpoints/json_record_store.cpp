#include "devserver/endpoints/json_record_store.h"

#include <SQLiteCpp/Statement.h>

#include <QDateTime>
#include <utility>
#include <vector>

#include "devserver/dev_database.h"
#include "framework/core/json/value_text.h"

namespace devserver {

namespace {

void ensureRecordTable(DevDatabase& database) {
    database.db().exec(
        "CREATE TABLE IF NOT EXISTS json_records (id INTEGER PRIMARY KEY, kind TEXT NOT NULL,"
        " doc TEXT NOT NULL)");
}

Json documentOf(const std::string& text) {
    return framework::json::tryParse(QByteArray::fromStdString(text)).value_or(Json::object());
}

}  // namespace

JsonRecordStore::JsonRecordStore(DevDatabase& database, QString kind)
    : _database(database), _kind(std::move(kind)) {
    ensureRecordTable(_database);
}

Json JsonRecordStore::insert(Json record) {
    // The id SQLite would give the row (one past the largest), so the document is written once.
    SQLite::Statement next(_database.db(), "SELECT COALESCE(MAX(id), 0) + 1 FROM json_records");
    next.executeStep();
    record["id"] = static_cast<qint64>(next.getColumn(0).getInt64());
    SQLite::Statement insert(_database.db(),
                             "INSERT INTO json_records (id, kind, doc) VALUES (?, ?, ?)");
    insert.bind(1, static_cast<int64_t>(record["id"].get<qint64>()));
    insert.bind(2, _kind.toStdString());
    insert.bind(3, record.dump());
    insert.exec();
    return record;
}

bool JsonRecordStore::update(const Json& record) {
    if (!record.contains("id") || !record["id"].is_number_integer()) return false;
    SQLite::Statement q(_database.db(),
                        "UPDATE json_records SET doc = ? WHERE id = ? AND kind = ?");
    q.bind(1, record.dump());
    q.bind(2, static_cast<int64_t>(record["id"].get<qint64>()));
    q.bind(3, _kind.toStdString());
    return q.exec() > 0;
}

std::optional<Json> JsonRecordStore::find(qint64 id) const {
    SQLite::Statement q(_database.db(), "SELECT doc FROM json_records WHERE id = ? AND kind = ?");
    q.bind(1, static_cast<int64_t>(id));
    q.bind(2, _kind.toStdString());
    if (!q.executeStep()) return std::nullopt;
    return documentOf(q.getColumn(0).getString());
}

bool JsonRecordStore::remove(qint64 id) {
    SQLite::Statement q(_database.db(), "DELETE FROM json_records WHERE id = ? AND kind = ?");
    q.bind(1, static_cast<int64_t>(id));
    q.bind(2, _kind.toStdString());
    return q.exec() > 0;
}

QList<Json> JsonRecordStore::all() const {
    SQLite::Statement q(_database.db(), "SELECT doc FROM json_records WHERE kind = ? ORDER BY id");
    q.bind(1, _kind.toStdString());
    QList<Json> out;
    while (q.executeStep()) out.append(documentOf(q.getColumn(0).getString()));
    return out;
}

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

QList<Json> matching(QList<Json> records, const Json& filters,
                     std::initializer_list<const char*> keys) {
    if (!filters.is_object()) return records;
    // Each filter's text once, not once per record.
    std::vector<std::pair<const char*, QString>> wanted;
    for (const char* key : keys) {
        const auto it = filters.find(key);
        if (it != filters.end() && !it->is_null()) {
            wanted.emplace_back(key, framework::json::valueText(*it));
        }
    }
    if (wanted.empty()) return records;
    records.removeIf([&](const Json& record) {
        for (const auto& [key, text] : wanted) {
            const auto it = record.find(key);
            if (it == record.end() || it->is_null() || framework::json::valueText(*it) != text) {
                return true;
            }
        }
        return false;
    });
    return records;
}

qint64 bodyIntOr(const Json& body, const char* key, qint64 fallback) {
    if (!body.is_object()) return fallback;
    auto it = body.find(key);
    return (it != body.end() && it->is_number_integer()) ? it->get<qint64>() : fallback;
}

Json pageOf(const QList<Json>& records, const Json& body) {
    const qint64 pageNo = std::max<qint64>(1, bodyIntOr(body, "pageNo", 1));
    const qint64 pageSize = std::clamp<qint64>(bodyIntOr(body, "pageSize", 20), 1, 1000);
    Json page = Json::array();
    for (qint64 i = (pageNo - 1) * pageSize; i < records.size() && i < pageNo * pageSize; ++i) {
        page.push_back(records[i]);
    }
    return Json{
        {"records", page}, {"total", records.size()}, {"pageNo", pageNo}, {"pageSize", pageSize}};
}

}  // namespace devserver
