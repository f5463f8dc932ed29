// The embedding store's two costs: ranking a query against 10,000 cached 1,024-dimension vectors
// (goal 15 ms on the worker) and loading those vectors from "embedding.db" (goal 300 ms).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <random>

#include "chat/stores/embedding_store.h"
#include "framework/data/sqlite/embedding_provider.h"
#include "framework/models/embedding/id_embedding.h"

namespace {

constexpr int kCachedItems = 10'000;
constexpr int kDimension = 1024;

QList<framework::IdEmbedding> items() {
    std::mt19937 random{7};
    std::uniform_real_distribution<double> value(-1, 1);
    QList<framework::IdEmbedding> out;
    for (int i = 0; i < kCachedItems; ++i) {
        framework::IdEmbedding item{i + 1, {}};
        item.vector.reserve(kDimension);
        for (int j = 0; j < kDimension; ++j) item.vector.append(value(random));
        out.append(std::move(item));
    }
    return out;
}

void BM_TopIds(benchmark::State& state) {
    const chat::EmbeddingSet set = chat::EmbeddingSet::from(items());
    std::vector<float> query(kDimension);
    std::mt19937 random{11};
    std::uniform_real_distribution<float> value(-1, 1);
    for (float& q : query) q = value(random);
    for (auto _ : state) {
        benchmark::DoNotOptimize(chat::EmbeddingStore::topIds(set, query, 10, 0.05));
    }
}
BENCHMARK(BM_TopIds)->Unit(benchmark::kMillisecond);

void BM_LoadFromSqlite(benchmark::State& state) {
    QTemporaryDir folder;
    framework::EmbeddingProvider provider(folder.path());
    // The provider's open finishes at once; it is a task only for its callers.
    auto opening = provider.open();
    provider.replaceEmbeddings(1, 1, items());
    for (auto _ : state) {
        chat::EmbeddingStore store(nullptr, std::shared_ptr<framework::EmbeddingProvider>(
                                                &provider, [](framework::EmbeddingProvider*) {}));
        models::VectorLoaderData info;
        info.embeddingType = 1;
        info.dataId = 1;
        store.autoCache(info);
        benchmark::DoNotOptimize(store.isCached(1, 1));
    }
}
BENCHMARK(BM_LoadFromSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
