#include "framework/data/sqlite/embedding_provider.h"

#include <SQLiteCpp/Transaction.h>

#include "framework/core/json/json.h"
#include "framework/data/sqlite/sqlite_statement.h"

namespace framework {

namespace {

constexpr auto kCreateEmbedding =
    "CREATE TABLE IF NOT EXISTS embedding_v1 ("
    "id INTEGER NOT NULL, type INTEGER NOT NULL, dataId INTEGER NOT NULL, "
    "embedding TEXT NOT NULL)";

}  // namespace

EmbeddingProvider::EmbeddingProvider(QString directory)
    : _db(QString::fromLatin1(kFileName), kCreateEmbedding, std::move(directory)) {}

QCoro::Task<> EmbeddingProvider::open() {
    _db.open();
    co_return;
}

QList<Embedding> EmbeddingProvider::queryEmbeddings(int type, qint64 dataId) {
    QList<Embedding> out;
    const auto rows = selectRows(
        _db.db(), "SELECT * FROM embedding_v1 WHERE type = ? AND dataId = ?", type, dataId);
    for (const SqliteRow& row : rows) out.append(Embedding::fromMap(row));
    return out;
}

void EmbeddingProvider::insertEmbedding(qint64 id, int type, qint64 dataId,
                                        const QString& embedding) {
    execSql(_db.db(), "INSERT INTO embedding_v1 (id, type, dataId, embedding) VALUES (?, ?, ?, ?)",
            id, type, dataId, embedding);
}

void EmbeddingProvider::deleteEmbeddings(int type, qint64 dataId) {
    execSql(_db.db(), "DELETE FROM embedding_v1 WHERE type = ? AND dataId = ?", type, dataId);
}

void EmbeddingProvider::replaceEmbeddings(int type, qint64 dataId,
                                          const QList<IdEmbedding>& items) {
    SQLite::Transaction transaction(_db.db());
    deleteEmbeddings(type, dataId);
    for (const IdEmbedding& item : items) {
        Json vector = Json::array();
        for (const double v : item.vector) vector.push_back(v);
        insertEmbedding(item.id, type, dataId, json::dump(vector));
    }
    transaction.commit();
}

}  // namespace framework
