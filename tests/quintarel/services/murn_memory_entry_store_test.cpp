#include "quintarel/services/murn_memory_entry_store.h"

#include <gtest/gtest.h>

#include "framework/core/clock.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"

namespace quintarel {
namespace {

using testing_support::runTask;

class MurnMemoryEntryStoreTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        framework::Clock::setFixed(t1);
        directory = std::make_shared<MurnDirectoryService>(path());
        runTask(directory->initializeMurnDirectories("m"));
        store = std::make_unique<MurnMemoryEntryStore>(directory);
    }
    void TearDown() override { framework::Clock::setFixed(std::nullopt); }
    QString fileText() { return runTask(directory->readMemoryEntries("m")); }

    const QDateTime t1 = QDateTime(QDate(2025, 3, 7), QTime(9, 0));
    std::shared_ptr<MurnDirectoryService> directory;
    std::unique_ptr<MurnMemoryEntryStore> store;
};

TEST_F(MurnMemoryEntryStoreTest, StableIdsFollowTheHashOfMurnTypeAndCollapsedContent) {
    EXPECT_EQ(MurnMemoryEntryStore::stableEntryId("1", "other", "abc"), "mem_6324ba3e");
    EXPECT_EQ(MurnMemoryEntryStore::stableEntryId("1", "other", "  a \n b "),
              MurnMemoryEntryStore::stableEntryId("1", "other", "a b"));
}

TEST_F(MurnMemoryEntryStoreTest, HeadingsGiveTypesAndParagraphsJoinWithSpaces) {
    const auto entries = MurnMemoryEntryStore::parseProjection(
        "5",
        "# 标题\n> 引用\n行一\n行二\n\n行三\n## 用户偏好与约束\n- 早上沟通\n## 2025-03-07\n### "
        "对话\n- "
        "问答\n## 风险与知识\n* 低血糖",
        std::nullopt, {3, 1, 3});
    ASSERT_EQ(entries.size(), 5);
    const struct {
        const char* content;
        const char* type;
        const char* section;
        double importance;
    } expected[] = {
        {"行一 行二", "other", "其他", 0.5},
        {"行三", "other", "其他", 0.5},
        {"早上沟通", "preference", "用户偏好与约束", 0.7},
        {"问答", "other", "2025-03-07", 0.5},
        {"低血糖", "knowledge", "风险与知识", 0.6},
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(entries[i].content, expected[i].content);
        EXPECT_EQ(entries[i].type, expected[i].type);
        EXPECT_EQ(entries[i].section, expected[i].section);
        EXPECT_EQ(entries[i].importance, expected[i].importance);
        EXPECT_EQ(entries[i].sourceActivityIds, (QList<qint64>{1, 3}));
        EXPECT_FALSE(entries[i].dirName) << "no profile, no profile fields";
    }
}

TEST_F(MurnMemoryEntryStoreTest, ARepeatedBulletKeepsOneRecordWithItsFirstCreationTime) {
    MurnMemoryProfile profile{.murnId = "5",
                              .dirName = "m",
                              .productLine = 1,
                              .languageType = 9,
                              .domains = {"临床", "临床", "护理"}};
    runTask(store->upsertFromProjection("5", "m", "## 待跟进\n- 复查血糖", profile, {1}));
    const QDateTime t2 = t1.addSecs(3600);
    framework::Clock::setFixed(t2);
    runTask(store->upsertFromProjection("5", "m", "## 随访\n- 复查血糖\n- 新条目", profile, {2}));
    const auto entries = runTask(store->readEntries("m"));
    ASSERT_EQ(entries.size(), 2);
    const auto& kept = entries[0].content == "复查血糖" ? entries[0] : entries[1];
    EXPECT_EQ(kept.createdAt, t1);
    EXPECT_EQ(kept.updatedAt, t2);
    EXPECT_EQ(kept.sourceActivityIds, (QList<qint64>{1, 2}));
    EXPECT_EQ(kept.domains, (QList<QString>{"临床", "护理"}));
    EXPECT_TRUE(fileText().endsWith("}\n"));
    EXPECT_EQ(fileText().count('\n'), 2);
}

TEST_F(MurnMemoryEntryStoreTest, ReadingIsLenientAndDeletedRecordsAreNotWrittenBack) {
    runTask(directory->writeMemoryEntries(
        "m",
        "[1,2]\n{broken\n"
        R"({"id":"a","productLine":"3","confidence":"0.9","deleted":true})"
        "\n"
        R"({"id":"b","murnId":5,"skills":[" s ","s",""],"createdAt":"nope"})"
        "\n"
        R"({"id":"c","content":7})"
        "\n"));
    testing_support::LogCapture log;
    const auto entries = runTask(store->readEntries("m"));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].productLine, 3);
    EXPECT_DOUBLE_EQ(entries[0].confidence, 0.9);
    EXPECT_TRUE(entries[0].deleted);
    EXPECT_EQ(entries[1].murnId, "5");
    EXPECT_EQ(entries[1].skills, QList<QString>{"s"});
    EXPECT_EQ(entries[1].createdAt, t1) << "an unparsable date counts as missing";
    EXPECT_EQ(log.lines().filter("MurnMemoryEntryStore: skip invalid JSONL row: ").size(), 2);
    runTask(store->writeEntries("m", entries));
    EXPECT_FALSE(fileText().contains(R"("id":"a")"));
    EXPECT_EQ(runTask(store->readEntries("m")).size(), 1);
}

}  // namespace
}  // namespace quintarel
