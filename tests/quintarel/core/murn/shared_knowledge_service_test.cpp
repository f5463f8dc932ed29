#include "quintarel/core/murn/shared_knowledge_service.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "support/log_capture.h"
#include "support/manual_schedule_clock.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"

namespace quintarel {
namespace {

using models::MurnKnowledgeScope;
using testing_support::runTask;

class SharedKnowledgeServiceTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        clock = std::make_shared<testing_support::ManualScheduleClock>(
            QDateTime(QDate(2025, 3, 7), QTime(9, 0)));
        service = std::make_unique<SharedKnowledgeService>(path("shared"), "t1", clock);
        runTask(service->init());
    }
    QString fileText(const QString& relative) const {
        return QString::fromUtf8(testing_support::contentOf(path("shared/t1/" + relative)));
    }
    void replaceOnDisk(const QString& relative, const QString& text) {
        QFile file(path("shared/t1/" + relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }

    std::shared_ptr<testing_support::ManualScheduleClock> clock;
    std::unique_ptr<SharedKnowledgeService> service;
};

TEST_F(SharedKnowledgeServiceTest, InitWritesTheGlobalFileOnceAndKeepsAnEditedOne) {
    EXPECT_EQ(fileText("global/memory/MEMORY.md"),
              "# 平台全局知识\n\n> 本文件由平台运营统一维护，提供通用医学知识和最佳实践。\n\n"
              "<!-- 等待平台内容填充 -->\n");
    replaceOnDisk("global/memory/MEMORY.md", "edited");
    runTask(SharedKnowledgeService(path("shared"), "t1", clock).init());
    EXPECT_EQ(fileText("global/memory/MEMORY.md"), "edited");
}

TEST_F(SharedKnowledgeServiceTest, ReadsAreCachedForThreeHundredSecondsOfClockTime) {
    const QString first = runTask(service->readMemory(MurnKnowledgeScope::global));
    replaceOnDisk("global/memory/MEMORY.md", "newer");
    testing_support::LogCapture log;
    clock->advance(std::chrono::seconds(300));
    EXPECT_EQ(runTask(service->readMemory(MurnKnowledgeScope::global)), first);
    EXPECT_TRUE(log.contains("SharedKnowledgeService: cache hit for global::"));
    clock->advance(std::chrono::milliseconds(1));
    EXPECT_EQ(runTask(service->readMemory(MurnKnowledgeScope::global)), "newer");
}

TEST_F(SharedKnowledgeServiceTest, AnOrganisationWriteIsReadBackAtOnce) {
    EXPECT_EQ(runTask(service->readMemory(MurnKnowledgeScope::organizational, "a1")), "");
    EXPECT_TRUE(runTask(service->writeMemory(MurnKnowledgeScope::organizational, "v1", "a1")));
    EXPECT_EQ(runTask(service->readMemory(MurnKnowledgeScope::organizational, "a1")), "v1");
    EXPECT_TRUE(runTask(service->writeMemory(MurnKnowledgeScope::organizational, "v2", "a1")));
    EXPECT_EQ(runTask(service->readMemory(MurnKnowledgeScope::organizational, "a1")), "v2");
    EXPECT_EQ(fileText("org-a1/memory/MEMORY.md"), "v2");
}

TEST_F(SharedKnowledgeServiceTest, RefusedScopesAndOrganisationIdsReadAndWriteNothing) {
    struct Case {
        MurnKnowledgeScope scope;
        std::optional<QString> orgId;
        const char* warning;
    };
    const Case cases[] = {
        {MurnKnowledgeScope::personal, std::nullopt,
         "unsupported scope MurnKnowledgeScope.personal"},
        {MurnKnowledgeScope::global, std::nullopt, "global knowledge is read-only"},
        {MurnKnowledgeScope::organizational, QString(), "orgId is required"},
        {MurnKnowledgeScope::organizational, QStringLiteral("../../x"), "orgId is required"},
        {MurnKnowledgeScope::organizational, QString(65, 'a'), "orgId is required"},
    };
    const QString global = fileText("global/memory/MEMORY.md");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        testing_support::LogCapture log;
        EXPECT_FALSE(runTask(service->writeMemory(c.scope, "leak", c.orgId)));
        EXPECT_TRUE(log.contains(c.warning));
        if (c.scope != MurnKnowledgeScope::global) {
            EXPECT_EQ(runTask(service->readMemory(c.scope, c.orgId)), "");
        }
    }
    EXPECT_EQ(fileText("global/memory/MEMORY.md"), global);
    EXPECT_FALSE(QFile::exists(path("x"))) << "nothing outside the shared root";
    EXPECT_EQ(QDir(path("shared/t1")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{"global"});
}

TEST_F(SharedKnowledgeServiceTest, TenantsDoNotSeeEachOthersFiles) {
    ASSERT_TRUE(runTask(service->writeMemory(MurnKnowledgeScope::organizational, "t1 text", "o")));
    SharedKnowledgeService other(path("shared"), "t2", clock);
    runTask(other.init());
    EXPECT_EQ(runTask(other.readMemory(MurnKnowledgeScope::organizational, "o")), "");

    SharedKnowledgeService unsafe(path("shared"), "..", clock);
    EXPECT_FALSE(unsafe.root());
    runTask(unsafe.init());
    EXPECT_EQ(runTask(unsafe.readMemory(MurnKnowledgeScope::organizational, "o")), "");
    EXPECT_FALSE(runTask(unsafe.writeMemory(MurnKnowledgeScope::organizational, "x", "o")));
}

}  // namespace
}  // namespace quintarel
