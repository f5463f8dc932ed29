#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <memory>
#include <vector>

#include "models/nodes/message_node_data.h"

namespace framework {
class EmbeddingProvider;
class EmbeddingRepository;
struct Embedding;
struct IdEmbedding;
}  // namespace framework

namespace chat {

// The vectors of one item set, laid out contiguously: item i's vector is
// values[i * dimension, (i + 1) * dimension). Items whose vector is empty or of another length
// than the set's first are left out.
struct EmbeddingSet {
    QList<qint64> ids;
    std::vector<float> values;
    int dimension = 0;

    static EmbeddingSet from(const QList<framework::IdEmbedding>& items);
    static EmbeddingSet from(const QList<framework::Embedding>& rows);
    bool isEmpty() const { return ids.isEmpty(); }
};

// The item sets a chat room answers from by meaning. Sets are cached per (embedding type, item
// set) for the life of the process, from "embedding.db" when it holds them, else from the server
// (then stored, replacing the set's rows in one transaction). A query embeds the text on the
// server and scores it against the cached set by cosine similarity on a worker thread. UI
// thread; a singleton of the service locator.
class EmbeddingStore : public QObject {
    Q_OBJECT
public:
    EmbeddingStore(std::shared_ptr<framework::EmbeddingRepository> repository,
                   std::shared_ptr<framework::EmbeddingProvider> provider,
                   QObject* parent = nullptr);

    // Loads the set of `info` unless it is cached; does not wait for the server. A failing
    // server call leaves everything as it was (the API layer reported it).
    void autoCache(const models::VectorLoaderData& info);
    // The ids of at most topN items scoring at least minScore against `text`, best first; empty
    // without a cached set (the server is not asked) or when the text embeds to nothing. Fails
    // with the server's error.
    QCoro::Task<QList<qint64>> queryIds(QString text, models::VectorLoaderData info);

    bool isCached(qint64 type, qint64 dataId) const;
    // The scoring alone: vectors of another length than the query are skipped, a zero vector
    // never scores. Any thread.
    static QList<qint64> topIds(const EmbeddingSet& set, const std::vector<float>& query,
                                qint64 topN, double minScore);

private:
    using Key = QPair<qint64, qint64>;

    std::shared_ptr<framework::EmbeddingRepository> _repository;
    std::shared_ptr<framework::EmbeddingProvider> _provider;
    QHash<Key, std::shared_ptr<const EmbeddingSet>> _cache;
};

}  // namespace chat
