#include "framework/data/sqlite/embedding_provider.h"

#include <gtest/gtest.h>

#include "support/print_to.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"

namespace {

using framework::Embedding;

class EmbeddingProviderTest : public testing_support::TempDirTest {
protected:
    void SetUp() override { testing_support::runTask(provider.open()); }
    framework::EmbeddingProvider provider{path()};
};

TEST_F(EmbeddingProviderTest, QueryAnswersOneSetInInsertionOrder) {
    provider.insertEmbedding(3, 1, 10, QStringLiteral("[0.5,0.25]"));
    provider.insertEmbedding(1, 1, 10, QStringLiteral("[1.0]"));
    provider.insertEmbedding(3, 2, 10, QStringLiteral("[9.5]"));  // other type
    provider.insertEmbedding(3, 1, 11, QStringLiteral("[8.5]"));  // other set
    EXPECT_EQ(
        provider.queryEmbeddings(1, 10),
        (QList<Embedding>{{3, 1, QStringLiteral("[0.5,0.25]")}, {1, 1, QStringLiteral("[1.0]")}}));
    EXPECT_TRUE(provider.queryEmbeddings(1, 12).isEmpty());
}

}  // namespace
