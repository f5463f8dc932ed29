#include "framework/data/embedding_repository.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "framework/data/sqlite/embedding_provider.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::IdEmbedding;
using framework::Json;
using testing_support::runTask;

class EmbeddingRepositoryTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        repository = std::make_shared<framework::EmbeddingRepository>(
            std::make_shared<framework::EmbeddingApi>(dioClient));
        login();
    }

    std::shared_ptr<framework::EmbeddingRepository> repository;
};

TEST_F(EmbeddingRepositoryTest, PassesFailuresOnUnchanged) {
    server->injectFault("/item/queryEmbedding",
                        {.envelopeCode = 406, .errorMsg = QStringLiteral("文本过长")});
    try {
        runTask(repository->queryEmbedding(QStringLiteral("a")));
        FAIL() << "the call succeeded";
    } catch (const framework::DriskDioException& e) {
        EXPECT_EQ(e.text(), QStringLiteral("文本过长"));
    }
    EXPECT_EQ(server->requestsTo("/item/queryEmbedding").size(), 1) << "no retry";
}

// The embedding store keeps a server set in embedding.db and reads it back after a restart:
// each component comes back as the float it is scored as.
TEST_F(EmbeddingRepositoryTest, AnItemSetCachedInTheLocalFileReadsBackAsFloats) {
    QTemporaryDir dir;
    const QList<IdEmbedding> served = runTask(repository->queryIdEmbeddings(1, 1));
    ASSERT_FALSE(served.isEmpty());
    {
        framework::EmbeddingProvider provider(dir.path());
        runTask(provider.open());
        provider.replaceEmbeddings(1, 1, served);
    }
    framework::EmbeddingProvider afterRestart(dir.path());
    runTask(afterRestart.open());
    QList<framework::Embedding> expected;
    for (const IdEmbedding& item : served) {
        expected.append({item.id, 1, std::vector<float>(item.vector.begin(), item.vector.end())});
    }
    EXPECT_EQ(afterRestart.queryEmbeddings(1, 1), expected);
    EXPECT_EQ(server->requestsTo("/item/queryIdEmbeddings").size(), 1);
}

}  // namespace
