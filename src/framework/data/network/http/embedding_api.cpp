#include "framework/data/network/http/embedding_api.h"

#include "framework/data/network/endpoints.h"

namespace framework {

QCoro::Task<QList<double>> EmbeddingApi::queryEmbedding(QString text) {
    try {
        const Json body{{"input", text}};
        const Json reply = co_await dioClient().post(Endpoints::queryEmbedding(), body);
        co_return embeddingVectorFromJson(dataOf(reply), "data");
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<QList<IdEmbedding>> EmbeddingApi::queryIdEmbeddings(int type, qint64 dataId) {
    try {
        const Json body{{"type", type}, {"dataId", dataId}};
        const Json reply = co_await dioClient().post(Endpoints::queryIdEmbeddings(), body);
        const Json& data = dataOf(reply);
        if (!data.is_array()) throw JsonTypeError("data", "expected a list of item embeddings");
        QList<IdEmbedding> out;
        for (const Json& item : data) out.append(IdEmbedding::fromJson(item));
        co_return out;
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

}  // namespace framework
