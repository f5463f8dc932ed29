#include "devserver/endpoints/rag_endpoints.h"

#include <SQLiteCpp/Statement.h>

#include <memory>

#include "devserver/dev_server.h"
#include "devserver/endpoints/json_record_store.h"
#include "devserver/endpoints/request_body.h"

namespace devserver {

namespace {

constexpr qint64 kRagSeedTime = 1767225600000;

Json chunkRow(qint64 datasetId, qint64 type, const Json& row) {
    return {
        {"id", 0},      {"userId", 0}, {"datasetId", datasetId},     {"jsonl", row.dump()},
        {"type", type}, {"status", 1}, {"createTime", kRagSeedTime}, {"updateTime", kRagSeedTime}};
}

Json chunkOf(qint64 id, const QString& code, const QString& input) {
    return {{"id", id},         {"twinId", 0},
            {"product", 1},     {"merchant", "demo"},
            {"code", code},     {"prop", ""},
            {"status", 1},      {"score", 0},
            {"tableId", 0},     {"tableType", 0},
            {"source", "seed"}, {"input", input},
            {"output", ""},     {"vector", "0.1,0.2,0.3"}};
}

void seedRows(DevServer& server, JsonRecordStore& rows) {
    if (!rows.all().isEmpty()) return;
    SQLite::Statement q(server.database().db(),
                        "SELECT id, detail FROM studio_datasets ORDER BY id LIMIT 1");
    if (!q.executeStep()) return;
    const qint64 datasetId = q.getColumn(0).getInt64();
    const QString code = QString::fromStdString(q.getColumn(1).getString());
    for (int i = 1; i <= 45; ++i) {
        if (i == 7) {
            rows.insert(chunkRow(datasetId, 10,
                                 {{"messages", Json::array()},
                                  {"rows", Json::object()},
                                  {"roles", Json::object()}}));
            continue;
        }
        rows.insert(
            chunkRow(datasetId, 30, chunkOf(i, code, QStringLiteral("睡眠知识第%1条").arg(i))));
    }
}

}  // namespace

void registerRagEndpoints(DevServer& server) {
    auto rows = std::make_shared<JsonRecordStore>(server.database(), "chunk_jsonl");
    seedRows(server, *rows);
    server.addEndpoint("/workbench/queryChunkJsonlPage", [rows](const DevRequest& r) {
        const qint64 datasetId = bodyInt(r, "datasetId");
        const qint64 current = std::max<qint64>(1, bodyInt(r, "current"));
        const qint64 size = std::clamp<qint64>(bodyInt(r, "size"), 1, 100);
        QList<Json> ofDataset;
        for (const Json& row : rows->all()) {
            if (row["datasetId"] == datasetId) ofDataset.append(row);
        }
        Json result = Json::array();
        for (qint64 i = (current - 1) * size;
             i < std::min<qint64>(ofDataset.size(), current * size); ++i)
            result.push_back(ofDataset[i]);
        return ok({{"result", result},
                   {"page", {{"size", size}, {"total", ofDataset.size()}, {"current", current}}}});
    });
    server.addEndpoint("/workbench/uploadChunkJsonl", [rows](const DevRequest& r) {
        const qint64 datasetId = bodyInt(r, "datasetId");
        const Json& chunks = bodyValue(r, "chunks");
        if (!chunks.is_array()) throw EnvelopeError(400, QStringLiteral("参数错误: chunks"));
        Json stored = Json::array();
        for (const Json& chunk : chunks) {
            if (!chunk.is_object()) throw EnvelopeError(400, QStringLiteral("参数错误: chunks"));
            Json row = rows->insert(chunkRow(datasetId, 30, chunk));
            Json withId = chunk;
            withId["id"] = row["id"];
            row["jsonl"] = withId.dump();
            rows->update(row);
            stored.push_back(withId);
        }
        return ok(stored);
    });
}

}  // namespace devserver
