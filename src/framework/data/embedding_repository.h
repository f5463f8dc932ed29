#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>

#include "framework/data/network/http/embedding_api.h"

namespace framework {

// The embedding store's way to the server; failures pass through unchanged.
class EmbeddingRepository {
public:
    explicit EmbeddingRepository(std::shared_ptr<EmbeddingApi> api) : _api(std::move(api)) {}

    QCoro::Task<QList<double>> queryEmbedding(QString text) {
        return _api->queryEmbedding(std::move(text));
    }
    QCoro::Task<QList<IdEmbedding>> queryIdEmbeddings(int type, qint64 dataId) {
        return _api->queryIdEmbeddings(type, dataId);
    }

private:
    std::shared_ptr<EmbeddingApi> _api;
};

}  // namespace framework
