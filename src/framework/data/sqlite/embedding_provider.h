#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <vector>

#include "framework/data/sqlite/embedding.h"
#include "framework/data/sqlite/local_database.h"
#include "framework/models/embedding/id_embedding.h"

namespace framework {

// Cached item embeddings in "embedding.db" (table embedding_v2): one row per item of an item
// set, `dataId` naming the set, the vector as a float32 blob. A file that still holds the
// former table of JSON text vectors (embedding_v1) has it read once into the new one and
// dropped, in one transaction, before its first operation.
class EmbeddingProvider {
public:
    static constexpr auto kFileName = "embedding.db";

    explicit EmbeddingProvider(QString directory = {});

    QCoro::Task<> open();

    // The set's rows in the table's natural order.
    QList<Embedding> queryEmbeddings(int type, qint64 dataId);
    // Adds a row; an item stored twice is stored twice.
    void insertEmbedding(qint64 id, int type, qint64 dataId, const std::vector<float>& vector);
    // Drops every row of the set.
    void deleteEmbeddings(int type, qint64 dataId);
    // The set's rows become `items`, in one transaction: a reload never stores a set twice, and
    // a failure leaves the old rows.
    void replaceEmbeddings(int type, qint64 dataId, const QList<IdEmbedding>& items);

private:
    // The open file, its former table moved over.
    SQLite::Database& db();

    LocalDatabase _db;
    bool _migrated = false;
};

}  // namespace framework
