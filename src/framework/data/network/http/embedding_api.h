#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include "framework/data/network/http/base_api.h"
#include "framework/models/embedding/id_embedding.h"

namespace framework {

// The embedding REST client: the server embeds texts and holds the embeddings of item sets.
class EmbeddingApi : public BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // The text's embedding vector.
    QCoro::Task<QList<double>> queryEmbedding(QString text);
    // The embeddings of every item of one item set.
    QCoro::Task<QList<IdEmbedding>> queryIdEmbeddings(int type, qint64 dataId);
};

}  // namespace framework
