#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/core/clock.h"
#include "quintarel/services/ai_memory_extractor.h"
#include "quintarel/services/rule_based_memory_extractor.h"
#include "support/log_capture.h"
#include "support/run_task.h"

namespace quintarel {
namespace {

using models::MurnActivity;
using models::MurnActivityType;
using testing_support::runTask;

const QDateTime kNow(QDate(2025, 3, 7), QTime(15, 0));

MurnActivity activity(MurnActivityType type, const QString& content) {
    return MurnActivity(type, content, false, {.timestamp = kNow});
}

class MemoryExtractorTest : public ::testing::Test {
protected:
    void SetUp() override { framework::Clock::setFixed(kNow); }
    void TearDown() override { framework::Clock::setFixed(std::nullopt); }
};

TEST_F(MemoryExtractorTest, UpdateRule) {
    const struct {
        std::optional<qint64> hoursAgo;
        qint64 today;
        bool update;
    } cases[] = {
        {std::nullopt, 0, false},
        {std::nullopt, 1, true},
        {23, 9, false},
        {24, 0, true},
        {1, 10, true},
        {std::nullopt, 10, true},
    };
    for (const auto& c : cases) {
        const std::optional<QDateTime> last =
            c.hoursAgo ? std::optional(kNow.addSecs(-*c.hoursAgo * 3600)) : std::nullopt;
        EXPECT_EQ(MemoryExtractor::shouldUpdate(last, c.today, kNow), c.update)
            << c.hoursAgo.value_or(-1) << " h, " << c.today;
    }
}

TEST_F(MemoryExtractorTest, SummaryOfAContent) {
    const QString exactly120(120, u'字');
    const struct {
        QString content;
        QString summary;
    } cases[] = {
        {"标题\n\n\n正文第一行\n第二行", "标题：正文第一行"},
        {"\n\n第一行\n第二行", "第一行"},
        {"标题\n\n   ", "标题"},
        {" \n \n", " \n \n"},
        {exactly120, exactly120},
        {exactly120 + "多", exactly120 + "…"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RuleBasedMemoryExtractor::summarize(c.content), c.summary)
            << c.content.toStdString();
}

TEST_F(MemoryExtractorTest, RulesRewriteOnlyTodaysSectionAndCapEachGroup) {
    RuleBasedMemoryExtractor rules;
    EXPECT_EQ(runTask(rules.extract({}, "1", "原文", std::nullopt)), "原文");

    QList<MurnActivity> activities;
    for (int i = 1; i <= 7; ++i)
        activities.append(activity(MurnActivityType::homeConversation, QString("第%1次").arg(i)));
    activities.append(activity(MurnActivityType::userAnnotation, "标注"));
    const QString existing = "# 记忆\n\n## 2025-03-06\n\n- 昨天\n\n## 2025-03-07\n\n- 旧的今天\n";
    const QString once = runTask(rules.extract(activities, "1", existing, std::nullopt));
    EXPECT_EQ(once,
              "# 记忆\n\n## 2025-03-06\n\n- 昨天\n\n## 2025-03-07\n\n### 对话\n- 第1次\n- 第2次\n"
              "- 第3次\n- 第4次\n- 第5次\n- …（共 7 条）\n\n### 手动标注\n- 标注");
    EXPECT_EQ(runTask(rules.extract(activities, "1", once, std::nullopt)), once)
        << "a second run the same day replaces the section";
}

TEST_F(MemoryExtractorTest, TheModelAnswerIsKeptOnlyWhenItLooksLikeAMemoryFile) {
    const QList<MurnActivity> one = {activity(MurnActivityType::clientConversation, "随访")};
    const QString ruleResult =
        runTask(RuleBasedMemoryExtractor().extract(one, "1", "", std::nullopt));
    const QString twenty = "## 重点事项\n- 一二三四五六七八九十";
    ASSERT_EQ(twenty.size(), 20);
    const struct {
        std::optional<QString> answer;  // none: the call fails
        QString result;
        const char* log;
    } cases[] = {
        {twenty, twenty, "AiMemoryExtractor: extracting 1 activities for 1"},
        {twenty.left(19), ruleResult, "result too short (19 chars), falling back"},
        {QString(40, u'好'), ruleResult, "result has no section, falling back"},
        {std::nullopt, ruleResult, "AiMemoryExtractor failed: summary agent failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        AiMemoryExtractor extractor([&](QString) -> QCoro::Task<QString> {
            if (!c.answer) throw std::runtime_error("summary agent failed: empty content");
            co_return "  " + *c.answer + "\n";
        });
        testing_support::LogCapture log;
        EXPECT_EQ(runTask(extractor.extract(one, "1", "", std::nullopt)), c.result);
        EXPECT_TRUE(log.contains(c.log));
    }
    int calls = 0;
    AiMemoryExtractor counting([&](QString) -> QCoro::Task<QString> {
        ++calls;
        co_return twenty;
    });
    EXPECT_EQ(runTask(counting.extract({}, "1", "原文", std::nullopt)), "原文");
    EXPECT_EQ(calls, 0);
}

TEST_F(MemoryExtractorTest, ThePromptCarriesTheProfileTheMemoryAndTheActivities) {
    MurnMemoryProfile profile{.murnId = "5",
                              .dirName = "m5",
                              .murnName = "小助",
                              .productLine = 1,
                              .productLineName = "科研",
                              .languageType = 2,
                              .languageCode = "cst",
                              .languageLabel = "类型 #咨询",
                              .selectedAgentId = "a1"};
    const QString prompt = AiMemoryExtractor::buildPrompt(
        {activity(MurnActivityType::homeConversation, "问答")}, " ", profile);
    EXPECT_TRUE(
        prompt.contains("- Murn: 小助 (5, m5)\n- Product line: 科研 (1)\n"
                        "- Language type: 类型 #咨询 (2 / cst)\n- Domains: (none)\n"
                        "- Selected agent: (unknown) (a1)\n- Available agents: (none)"));
    EXPECT_TRUE(prompt.contains(
        "# 现有记忆文件\n（空，首次生成）\n\n# 近期工作活动（1条）\n### 15:00 · 对话"));
    EXPECT_TRUE(prompt.endsWith("- 文件开头可以是一级标题（# ）或直接写分类，不要加无关内容"));
    profile.selectedAgentId.reset();
    EXPECT_FALSE(profile.toPromptBlock().contains("Selected agent"));
}

}  // namespace
}  // namespace quintarel
