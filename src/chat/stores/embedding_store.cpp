#include "chat/stores/embedding_store.h"

#include <QCoroFuture>
#include <QtConcurrent>
#include <algorithm>
#include <cmath>

#include "chat/chat_logging.h"
#include "framework/data/embedding_repository.h"
#include "framework/data/sqlite/embedding_provider.h"
#include "framework/models/embedding/id_embedding.h"
#include "framework/platform/owner_bound.h"

namespace chat {

namespace {

// Keeps the items whose vector has the set's length (that of the first non-empty one).
template <class Item, class Vector, class IdOf>
EmbeddingSet setOf(const QList<Item>& items, Vector Item::*vector, IdOf idOf) {
    EmbeddingSet set;
    for (const Item& item : items) {
        const Vector& v = item.*vector;
        if (v.empty()) continue;
        if (set.dimension == 0) set.dimension = int(v.size());
        if (qsizetype(v.size()) != set.dimension) continue;
        set.ids.append(idOf(item));
        set.values.insert(set.values.end(), v.begin(), v.end());
    }
    return set;
}

}  // namespace

EmbeddingSet EmbeddingSet::from(const QList<framework::IdEmbedding>& items) {
    return setOf(items, &framework::IdEmbedding::vector,
                 [](const framework::IdEmbedding& item) { return item.id; });
}

EmbeddingSet EmbeddingSet::from(const QList<framework::Embedding>& rows) {
    return setOf(rows, &framework::Embedding::vector,
                 [](const framework::Embedding& row) { return row.id.value_or(0); });
}

EmbeddingStore::EmbeddingStore(std::shared_ptr<framework::EmbeddingRepository> repository,
                               std::shared_ptr<framework::EmbeddingProvider> provider,
                               QObject* parent)
    : QObject(parent), _repository(std::move(repository)), _provider(std::move(provider)) {}

bool EmbeddingStore::isCached(qint64 type, qint64 dataId) const {
    const auto it = _cache.constFind({type, dataId});
    return it != _cache.constEnd() && !(*it)->isEmpty();
}

void EmbeddingStore::autoCache(const models::VectorLoaderData& info) {
    const Key key{info.embeddingType, info.dataId};
    if (isCached(key.first, key.second)) return;
    auto local = std::make_shared<const EmbeddingSet>(
        EmbeddingSet::from(_provider->queryEmbeddings(int(key.first), key.second)));
    if (!local->isEmpty()) {
        _cache.insert(key, std::move(local));
        return;
    }
    framework::bindTo(
        this, _repository->queryIdEmbeddings(int(key.first), key.second),
        [this, key](QList<framework::IdEmbedding> items) {
            if (items.isEmpty()) return;
            _provider->replaceEmbeddings(int(key.first), key.second, items);
            _cache.insert(key, std::make_shared<const EmbeddingSet>(EmbeddingSet::from(items)));
        },
        QStringLiteral("embedding load"));
}

QList<qint64> EmbeddingStore::topIds(const EmbeddingSet& set, const std::vector<float>& query,
                                     qint64 topN, double minScore) {
    if (set.dimension == 0 || qsizetype(query.size()) != set.dimension || topN <= 0) return {};
    double qq = 0;
    for (const float q : query) qq += double(q) * q;
    std::vector<std::pair<double, qint64>> kept;
    const size_t dimension = size_t(set.dimension);
    for (qsizetype i = 0; i < set.ids.size(); ++i) {
        const float* v = set.values.data() + size_t(i) * dimension;
        double dot = 0;
        double vv = 0;
        for (size_t j = 0; j < dimension; ++j) {
            dot += double(query[j]) * v[j];
            vv += double(v[j]) * v[j];
        }
        const double score = dot / (std::sqrt(qq) * std::sqrt(vv));
        if (score >= minScore) kept.emplace_back(score, set.ids[i]);  // NaN is never kept
    }
    const size_t count = std::min(kept.size(), size_t(topN));
    std::partial_sort(kept.begin(), kept.begin() + qsizetype(count), kept.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<qint64> ids;
    for (size_t i = 0; i < count; ++i) ids.append(kept[i].second);
    return ids;
}

QCoro::Task<QList<qint64>> EmbeddingStore::queryIds(QString text, models::VectorLoaderData info) {
    const auto it = _cache.constFind({info.embeddingType, info.dataId});
    if (it == _cache.constEnd() || (*it)->isEmpty()) co_return {};
    // A snapshot: the set is immutable and shared with the worker.
    std::shared_ptr<const EmbeddingSet> set = *it;
    std::shared_ptr<framework::EmbeddingRepository> repository = _repository;
    const QList<double> embedded = co_await repository->queryEmbedding(std::move(text));
    if (embedded.isEmpty()) co_return {};
    std::vector<float> query(embedded.begin(), embedded.end());
    QFuture<QList<qint64>> scoring = QtConcurrent::run(
        [set, query = std::move(query), topN = info.topN, minScore = info.minScore] {
            return topIds(*set, query, topN, minScore);
        });
    co_await qCoro(scoring).waitForFinished();
    co_return scoring.result();
}

}  // namespace chat
