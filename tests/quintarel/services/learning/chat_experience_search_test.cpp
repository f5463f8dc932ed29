#include "quintarel/services/learning/chat_experience_search.h"

#include <gtest/gtest.h>

#include "quintarel/data/murn_db_migration.h"
#include "quintarel/data/murn_session_repository.h"
#include "quintarel/services/learning/session_fts_service.h"
#include "quintarel/support/murn_db_fixture.h"
#include "support/run_task.h"
#include "velmora/data/storage/account_database.h"

namespace quintarel {
namespace {

using testing_support::runTask;

class ChatExperienceSearchTest : public quintarel_testing::MurnDbTest {
protected:
    void SetUp() override {
        MurnDbTest::SetUp();
        MurnDbMigration::run(*db);
        search = std::make_unique<ChatExperienceSearch>(
            std::make_shared<SessionFTSService>(std::make_shared<MurnSessionRepository>(db)));
    }
    std::unique_ptr<ChatExperienceSearch> search;
};

TEST_F(ChatExperienceSearchTest, EarlierSessionsComeBackAsOneBlockWithoutTheCurrentChat) {
    const QString earlier = runTask(search->getOrCreateSessionId(QStringLiteral("42")));
    runTask(search->writeMessage(QStringLiteral("42"), QStringLiteral("高血压患者的随访计划"),
                                 QStringLiteral("user"), earlier));
    const QString current = runTask(search->getOrCreateSessionId(QStringLiteral("42")));
    EXPECT_NE(current, earlier);
    runTask(search->writeMessage(QStringLiteral("42"), QStringLiteral("随访计划讨论"),
                                 QStringLiteral("user"), current));

    const QString block = runTask(search->searchExperienceBlock(
        QStringLiteral("42"), QStringLiteral("随访计划"), 3, current));
    EXPECT_TRUE(block.startsWith(QStringLiteral("<memory-context>")));
    EXPECT_TRUE(block.contains(QStringLiteral("高血压患者的随访计划")));
    EXPECT_EQ(block.count(QStringLiteral("### ")), 1);
    EXPECT_TRUE(runTask(search->searchExperienceBlock(QStringLiteral("43"),
                                                      QStringLiteral("随访计划"), 3, std::nullopt))
                    .isEmpty());
}

}  // namespace
}  // namespace quintarel
