#include "framework/data/sqlite/embedding_provider.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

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
    provider.insertEmbedding(3, 1, 10, {0.5f, 0.25f});
    provider.insertEmbedding(1, 1, 10, {1.0f});
    provider.insertEmbedding(3, 2, 10, {9.5f});  // other type
    provider.insertEmbedding(3, 1, 11, {8.5f});  // other set
    EXPECT_EQ(provider.queryEmbeddings(1, 10),
              (QList<Embedding>{{3, 1, {0.5f, 0.25f}}, {1, 1, {1.0f}}}));
    EXPECT_TRUE(provider.queryEmbeddings(1, 12).isEmpty());
}

TEST_F(EmbeddingProviderTest, AReplacedSetKeepsEachComponentAsAFloat) {
    provider.replaceEmbeddings(2, 5, {{7, {0.1, -3.0, 1e-3}}});
    EXPECT_EQ(provider.queryEmbeddings(2, 5),
              (QList<Embedding>{{7, 2, {float(0.1), -3.0f, float(1e-3)}}}));
}

// A file written before vectors were blobs: its JSON text rows are read once into the new table.
TEST(EmbeddingProviderMigration, AFileOfJsonTextVectorsIsReadOnceIntoFloat32Blobs) {
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(framework::EmbeddingProvider::kFileName);
    {
        SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec(
            "CREATE TABLE embedding_v1 (id INTEGER NOT NULL, type INTEGER NOT NULL, "
            "dataId INTEGER NOT NULL, embedding TEXT NOT NULL)");
        db.exec(
            "INSERT INTO embedding_v1 VALUES (3, 1, 10, '[0.5,0.25]'), (4, 1, 10, '[1, 2]'), "
            "(5, 1, 10, 'not json'), (6, 1, 10, '[1, \"x\", 3]'), (3, 2, 11, '[9.5]')");
    }
    const QList<Embedding> moved{
        {3, 1, {0.5f, 0.25f}}, {4, 1, {1.0f, 2.0f}}, {5, 1, {}}, {6, 1, {1.0f, 3.0f}}};
    {
        framework::EmbeddingProvider provider(dir.path());
        testing_support::runTask(provider.open());
        EXPECT_EQ(provider.queryEmbeddings(1, 10), moved);
        EXPECT_EQ(provider.queryEmbeddings(2, 11), (QList<Embedding>{{3, 2, {9.5f}}}));
    }
    {
        SQLite::Database db(file.toStdString());
        EXPECT_FALSE(db.tableExists("embedding_v1")) << "the old table is read once and dropped";
    }
    framework::EmbeddingProvider again(dir.path());
    EXPECT_EQ(again.queryEmbeddings(1, 10), moved) << "a second open moves nothing twice";
}

}  // namespace
