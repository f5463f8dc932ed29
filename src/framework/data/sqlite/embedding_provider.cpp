#include "framework/data/sqlite/embedding_provider.h"

#include <SQLiteCpp/Transaction.h>

#include "framework/data/sqlite/sqlite_statement.h"

namespace framework {

namespace {

constexpr auto kCreateEmbedding =
    "CREATE TABLE IF NOT EXISTS embedding_v2 ("
    "id INTEGER NOT NULL, type INTEGER NOT NULL, dataId INTEGER NOT NULL, "
    "vector BLOB NOT NULL)";
constexpr auto kInsertEmbedding =
    "INSERT INTO embedding_v2 (id, type, dataId, vector) VALUES (?, ?, ?, ?)";

// Moves the rows of the table that held vectors as JSON text into embedding_v2.
void moveJsonTextRows(SQLite::Database& db) {
    if (!db.tableExists("embedding_v1")) return;
    SQLite::Transaction transaction(db);
    SQLite::Statement rows(db, "SELECT id, type, dataId, embedding FROM embedding_v1");
    SQLite::Statement insert(db, kInsertEmbedding);
    while (rows.executeStep()) {
        const std::vector<float> vector = embeddingFromJsonText(rows.getColumn(3).getString());
        sqlite_bind::bindAll(insert, qint64(rows.getColumn(0).getInt64()),
                             qint64(rows.getColumn(1).getInt64()),
                             qint64(rows.getColumn(2).getInt64()), embeddingBlob(vector));
        insert.exec();
        insert.reset();
    }
    db.exec("DROP TABLE embedding_v1");
    transaction.commit();
}

}  // namespace

EmbeddingProvider::EmbeddingProvider(QString directory)
    : _db(QString::fromLatin1(kFileName), kCreateEmbedding, std::move(directory),
          LocalDatabase::Holds::rebuildable) {}

QCoro::Task<> EmbeddingProvider::open() {
    db();
    co_return;
}

SQLite::Database& EmbeddingProvider::db() {
    SQLite::Database& db = _db.db();
    if (!_migrated) {
        moveJsonTextRows(db);
        _migrated = true;
    }
    return db;
}

QList<Embedding> EmbeddingProvider::queryEmbeddings(int type, qint64 dataId) {
    QList<Embedding> out;
    const auto rows =
        selectRows(db(), "SELECT * FROM embedding_v2 WHERE type = ? AND dataId = ?", type, dataId);
    out.reserve(rows.size());
    for (const SqliteRow& row : rows) out.append(Embedding::fromMap(row));
    return out;
}

void EmbeddingProvider::insertEmbedding(qint64 id, int type, qint64 dataId,
                                        const std::vector<float>& vector) {
    execSql(db(), kInsertEmbedding, id, type, dataId, embeddingBlob(vector));
}

void EmbeddingProvider::deleteEmbeddings(int type, qint64 dataId) {
    execSql(db(), "DELETE FROM embedding_v2 WHERE type = ? AND dataId = ?", type, dataId);
}

void EmbeddingProvider::replaceEmbeddings(int type, qint64 dataId,
                                          const QList<IdEmbedding>& items) {
    SQLite::Transaction transaction(db());
    deleteEmbeddings(type, dataId);
    SQLite::Statement insert(db(), kInsertEmbedding);
    for (const IdEmbedding& item : items) {
        const std::vector<float> vector(item.vector.begin(), item.vector.end());
        sqlite_bind::bindAll(insert, item.id, type, dataId, embeddingBlob(vector));
        insert.exec();
        insert.reset();
    }
    transaction.commit();
}

}  // namespace framework
