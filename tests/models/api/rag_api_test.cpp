#include "models/api/rag_api.h"

#include <gtest/gtest.h>

#include "models/api/api_test_fixture.h"
#include "models/api/dataset_api.h"
#include "support/print_to.h"

namespace {

using testing_support::runTask;

class RagApiTest : public models_test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        login();
        datasetId = runTask(models::DatasetApi(dioClient).queryStudioDatasets()).front().id;
    }
    static models::DatasetRows chunks(int n) {
        models::DatasetRows rows;
        for (int i = 0; i < n; ++i) {
            rows.append(std::make_shared<models::EmbeddingChunk>(0, QStringLiteral("块%1").arg(i),
                                                                 QString(), QStringLiteral("test"),
                                                                 0, 0, QString()));
        }
        return rows;
    }
    qint64 datasetId = 0;
};

TEST_F(RagApiTest, StoredRowsComeInPagesOfTwentyAndDecodeTheirChunkOnce) {
    models::RagApi api(dioClient);
    const auto third = runTask(api.queryChunkJsonlPage(3, datasetId));
    EXPECT_EQ(third.total(), 45);
    ASSERT_EQ(third.result->size(), 5);
    const auto first = runTask(api.queryChunkJsonlPage(1, datasetId));
    const models::DwdChunkJsonl& odd = first.result->at(6);
    EXPECT_EQ(odd.type, 10);
    EXPECT_THROW(odd.message(), framework::JsonTypeError);
    const models::DwdChunkJsonl& row = first.result->at(0);
    row.message().input = QStringLiteral("改过");
    EXPECT_EQ(row.message().input, QStringLiteral("改过")) << "the same chunk on every read";
    EXPECT_EQ(server->requestsTo("/workbench/queryChunkJsonlPage").last().body["size"], 20);
}

TEST_F(RagApiTest, UploadsInBatchesOfTenWithProgressAndStopsAtTheFirstFailure) {
    models::RagApi api(dioClient);
    QList<double> progress;
    QList<models::EmbeddingChunk> done;
    runTask(api.uploadChunkJsonl(
        datasetId, chunks(25), [&](QList<models::EmbeddingChunk> c) { done = std::move(c); },
        [&](double p) { progress.append(p); }));
    EXPECT_EQ(progress, (QList<double>{33.33, 66.67, 100.0}));
    ASSERT_EQ(done.size(), 25);
    EXPECT_GT(done[24].id, done[0].id) << "server ids in batch order";
    const auto sent = server->requestsTo("/workbench/uploadChunkJsonl");
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[2].body["chunks"].size(), 5);

    progress.clear();
    done.clear();
    bool finished = false;
    server->injectFault("/workbench/uploadChunkJsonl",
                        {.envelopeCode = 500, .errorMsg = "忙", .after = 2});
    failure(api.uploadChunkJsonl(
        datasetId, chunks(40), [&](QList<models::EmbeddingChunk>) { finished = true; },
        [&](double p) { progress.append(p); }));
    EXPECT_EQ(progress, (QList<double>{25.0, 50.0}));
    EXPECT_FALSE(finished);
    EXPECT_EQ(server->requestsTo("/workbench/uploadChunkJsonl").size(), 6) << "no fourth batch";
}

}  // namespace
