#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include "framework/data/sqlite/local_database.h"
#include "framework/models/embedding/embedding.h"

namespace framework {

// Cached item embeddings in "embedding.db" (table embedding_v1): one row per item of an item
// set, `dataId` naming the set.
class EmbeddingProvider {
public:
    static constexpr auto kFileName = "embedding.db";

    explicit EmbeddingProvider(QString directory = {});

    QCoro::Task<> open();

    // The set's rows in the table's natural order.
    QList<Embedding> queryEmbeddings(int type, qint64 dataId);
    // Adds a row; an item stored twice is stored twice.
    void insertEmbedding(qint64 id, int type, qint64 dataId, const QString& embedding);

private:
    LocalDatabase _db;
};

}  // namespace framework
