// The embedding store against the stand-in's seeded item set and a real "embedding.db": loading
// once per set, from disk after a restart, replacing a set's rows, and the cosine ranking with
// its minimum score, its cut and the vectors it skips.
#include "chat/stores/embedding_store.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>

#include "framework/data/embedding_repository.h"
#include "framework/data/network/http/embedding_api.h"
#include "framework/data/sqlite/embedding_provider.h"
#include "framework/models/embedding/id_embedding.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using chat::EmbeddingSet;
using chat::EmbeddingStore;
using framework::IdEmbedding;
using testing_support::runTask;
using testing_support::waitUntil;

models::VectorLoaderData loader(qint64 type, qint64 dataId, qint64 topN, double minScore) {
    models::VectorLoaderData info;
    info.embeddingType = type;
    info.dataId = dataId;
    info.topN = topN;
    info.minScore = minScore;
    return info;
}

class EmbeddingStoreTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        repository = std::make_shared<framework::EmbeddingRepository>(
            std::make_shared<framework::EmbeddingApi>(dioClient));
    }
    std::shared_ptr<framework::EmbeddingProvider> openProvider() {
        auto provider = std::make_shared<framework::EmbeddingProvider>(folder.path());
        runTask(provider->open());
        return provider;
    }

    QTemporaryDir folder;
    std::shared_ptr<framework::EmbeddingRepository> repository;
};

TEST_F(EmbeddingStoreTest, LoadsASetOnceAndFromDiskAfterARestart) {
    auto provider = openProvider();
    EmbeddingStore store(repository, provider);
    EXPECT_TRUE(runTask(store.queryIds("失眠", loader(1, 1, 3, 0))).isEmpty());
    EXPECT_TRUE(server->requestsTo("/item/queryEmbedding").isEmpty()) << "nothing to score";

    store.autoCache(loader(1, 1, 3, 0));
    ASSERT_TRUE(waitUntil([&] { return store.isCached(1, 1); }));
    EXPECT_EQ(provider->queryEmbeddings(1, 1).size(), 6);
    store.autoCache(loader(1, 1, 3, 0));
    store.autoCache(loader(1, 2, 3, 0));  // another set of the type is its own entry
    ASSERT_TRUE(
        waitUntil([&] { return server->requestsTo("/item/queryIdEmbeddings").size() == 2; }));
    EXPECT_FALSE(store.isCached(1, 2));  // the stand-in has no such set

    const QList<qint64> ids = runTask(store.queryIds("失眠多梦", loader(1, 1, 2, 0.1)));
    ASSERT_EQ(ids.size(), 2);
    EXPECT_EQ(ids.first(), 102);

    // A restart reads the set from the file.
    EmbeddingStore again(repository, openProvider());
    again.autoCache(loader(1, 1, 3, 0));
    EXPECT_TRUE(again.isCached(1, 1));
    EXPECT_EQ(server->requestsTo("/item/queryIdEmbeddings").size(), 2);
}

TEST_F(EmbeddingStoreTest, AReloadReplacesTheSetsRows) {
    auto provider = openProvider();
    const QList<IdEmbedding> items{{1, {1, 0}}, {2, {0, 1}}};
    provider->replaceEmbeddings(3, 7, items);
    provider->replaceEmbeddings(3, 7, items);
    provider->replaceEmbeddings(3, 8, {{9, {1, 1}}});
    EXPECT_EQ(provider->queryEmbeddings(3, 7).size(), 2);
    provider->deleteEmbeddings(3, 7);
    EXPECT_TRUE(provider->queryEmbeddings(3, 7).isEmpty());
    EXPECT_EQ(provider->queryEmbeddings(3, 8).size(), 1);
}

IdEmbedding scoring(qint64 id, double cosine) {
    return {id, {cosine, std::sqrt(1 - cosine * cosine)}};
}

TEST(EmbeddingRankingTest, KeepsTheBestAboveTheMinimumAndSkipsWhatCannotScore) {
    const EmbeddingSet set = EmbeddingSet::from({scoring(1, 0.91),
                                                 scoring(2, 0.86),
                                                 scoring(3, 0.40),
                                                 {4, {}},
                                                 {5, {1, 0, 0}},
                                                 {6, {0, 0}},
                                                 scoring(7, 1.0)});
    EXPECT_EQ(set.ids, QList<qint64>({1, 2, 3, 6, 7}));  // empty and other-length vectors left out
    const std::vector<float> query{1, 0};
    const struct {
        qint64 topN;
        double minScore;
        QList<qint64> ids;
    } cases[] = {
        {1, 0.8, {7}}, {5, 0.8, {7, 1, 2}}, {5, 1.0, {7}}, {5, -1, {7, 1, 2, 3}}, {0, 0, {}}};
    for (const auto& c : cases) {
        EXPECT_EQ(EmbeddingStore::topIds(set, query, c.topN, c.minScore), c.ids)
            << c.topN << " " << c.minScore;
    }
    EXPECT_TRUE(EmbeddingStore::topIds(set, {1, 0, 0}, 5, -1).isEmpty());  // another length
}

}  // namespace
