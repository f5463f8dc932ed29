#include "quintarel/tools/session_search_tool.h"

#include <gtest/gtest.h>

#include <QUuid>

#include "quintarel/data/murn_db_migration.h"
#include "quintarel/data/murn_session_repository.h"
#include "quintarel/services/learning/murn_session_search.h"
#include "quintarel/support/locator_registration.h"
#include "quintarel/support/murn_db_fixture.h"
#include "support/run_task.h"
#include "velmora/core/murn/murn_tool_context.h"
#include "velmora/data/storage/account_database.h"

namespace quintarel {
namespace {

using quintarel_testing::LocatorRegistration;
using testing_support::runTask;
using velmora::MurnToolContext;
using velmora::ToolExecutionResult;

class SessionSearchToolTest : public quintarel_testing::MurnDbTest {
protected:
    void SetUp() override {
        MurnDbTest::SetUp();
        MurnDbMigration::run(*db);
        service = std::make_unique<LocatorRegistration<MurnSessionSearch>>(
            std::make_shared<MurnSessionSearch>(std::make_shared<MurnSessionRepository>(db)));
        murn = std::make_unique<LocatorRegistration<MurnToolContext>>(
            std::make_shared<MurnToolContext>(MurnToolContext{"42", "m42"}));
    }
    void session(const QString& id, const QString& murnId, qint64 lastActive,
                 const QString& content) {
        db->execute(
            "INSERT INTO murn_sessions (id, murn_id, title, created_at, last_active_at) "
            "VALUES (?, ?, ?, 0, ?)",
            id, murnId, id, lastActive);
        db->execute(
            "INSERT INTO murn_messages (id, session_id, murn_id, role, content, created_at) "
            "VALUES (?, ?, ?, 'user', ?, ?)",
            QUuid::createUuid().toString(), id, murnId, content, lastActive);
    }
    ToolExecutionResult run(Json params) {
        return runTask(tool.execute(std::move(params), velmora::ToolContext{}));
    }

    SessionSearchTool tool;
    std::unique_ptr<LocatorRegistration<MurnSessionSearch>> service;
    std::unique_ptr<LocatorRegistration<MurnToolContext>> murn;
};

TEST_F(SessionSearchToolTest, FindsTheMurnsOwnSessionsWithinTheClampedLimit) {
    for (int i = 0; i < 12; ++i)
        session(QString("s%1").arg(i, 2, 10, QChar('0')), "42", 1000 + i,
                "HIS 导入失败 第" + QString::number(i) + "次");
    session("other", "43", 5000, "HIS 导入失败 other murn");

    const ToolExecutionResult found = run(Json{{"query", "  HIS 导入失败 "}, {"limit", 2}});
    EXPECT_FALSE(found.isError());
    EXPECT_EQ(found.title(), "session_search (2 条历史)");
    EXPECT_TRUE(found.output().startsWith(
        "<memory-context>\n以下是与当前问题相关的历史经验，供参考：\n\n### s11\n"));
    EXPECT_TRUE(found.output().endsWith("</memory-context>"));
    EXPECT_FALSE(found.output().contains("other"));
    EXPECT_TRUE(found.metadata().extra.empty());

    struct Case {
        std::optional<Json> limit;
        int sessions;
    };
    for (const Case& c :
         {Case{0, 1}, Case{50, 10}, Case{Json(nullptr), 5}, Case{std::nullopt, 5}}) {
        Json params = {{"query", "HIS"}};
        if (c.limit) params["limit"] = *c.limit;
        EXPECT_EQ(run(params).output().count("### "), c.sessions) << params.dump();
    }
    EXPECT_THROW(run(Json{{"query", "HIS"}, {"limit", 2.5}}), framework::JsonTypeError);
    EXPECT_THROW(run(Json{{"query", "HIS"}, {"limit", "3"}}), framework::JsonTypeError);
}

TEST_F(SessionSearchToolTest, QueriesThatFindNothingAnswerTheNotFoundForm) {
    session("s1", "42", 1000, "报告格式 患者评估");
    const ToolExecutionResult punctuation = run(Json{{"query", " ?!… "}});
    EXPECT_EQ(punctuation.title(), "session_search");
    EXPECT_EQ(punctuation.output(), "（未找到与\"?!…\"相关的历史经验）");
    EXPECT_FALSE(punctuation.isError());

    const ToolExecutionResult markdown = run(Json{{"query", "## 报告格式\n患者评估"}});
    EXPECT_EQ(markdown.output(), "（未找到与\"## 报告格式\n患者评估\"相关的历史经验）");
}

TEST_F(SessionSearchToolTest, ValidationAndMissingServicesAreAnswered) {
    EXPECT_TRUE(tool.validateParameters(Json{{"query", "x"}}));
    EXPECT_FALSE(tool.validateParameters(Json{{"query", "   "}}));
    EXPECT_FALSE(tool.validateParameters(Json::object()));
    EXPECT_THROW(tool.validateParameters(Json{{"query", 5}}), framework::JsonTypeError);

    const ToolExecutionResult blank = run(Json{{"query", " "}});
    EXPECT_TRUE(blank.isError());
    EXPECT_EQ(blank.output(), "query 不能为空");
    EXPECT_EQ(blank.title(), "session_search");

    murn.reset();
    const ToolExecutionResult outside = run(Json{{"query", "HIS"}});
    EXPECT_EQ(outside.output(), "（无 Murn 上下文，跳过历史检索）");
    EXPECT_FALSE(outside.isError());

    service.reset();
    EXPECT_EQ(run(Json{{"query", "HIS"}}).output(), "（历史检索服务未初始化）");
}

}  // namespace
}  // namespace quintarel
