#include "quintarel/services/dream/auto_dream_synthesizer.h"

#include <gtest/gtest.h>

#include "framework/core/clock.h"
#include "support/print_to.h"

namespace quintarel {
namespace {

using models::MurnActivity;
using models::MurnActivityType;

const QDateTime kSynthSince = QDateTime(QDate(2026, 3, 1), QTime(6, 0));
const QDateTime kSynthNow = QDateTime(QDate(2026, 3, 2), QTime(20, 5));

MurnActivity synthActivity(qint64 id, MurnActivityType type, const QString& content,
                           bool marked = false) {
    return MurnActivity(type, content, marked,
                        {.id = id, .timestamp = kSynthSince.addSecs(60 * id)});
}

AutoDreamMurnInput synthMurn(qint64 id, const QString& name, QList<MurnActivity> activities = {}) {
    AutoDreamMurnInput murn;
    murn.murnId = id;
    murn.dirName = QStringLiteral("m%1").arg(id);
    murn.name = name;
    murn.activities = std::move(activities);
    return murn;
}

AutoDreamResult synthesize(AutoDreamInput input) {
    input.runId = "r1";
    input.since = kSynthSince;
    framework::Clock::setFixed(kSynthNow);
    const AutoDreamResult result = AutoDreamSynthesizer().synthesize(input);
    framework::Clock::setFixed(std::nullopt);
    return result;
}

TEST(AutoDreamSynthesizerTest, AnEmptyRunStillReportsAndWritesItsDream) {
    const AutoDreamResult result = synthesize({});
    EXPECT_TRUE(result.episodes.isEmpty());
    EXPECT_TRUE(result.memoryCandidates.isEmpty());
    EXPECT_EQ(result.yesterdayProgress, QStringList{"本轮没有发现明显新增活动，已记录空跑结果。"});
    EXPECT_EQ(result.todayFocus,
              QStringList{"今天可以从一个明确的问题或任务开始，让 Murn 形成新的高质量经历片段。"});
    EXPECT_EQ(result.nextActions, QStringList{"保持 Dream 后台运行，等待新的账号数据。"});
    EXPECT_EQ(result.forgottenItems, QStringList{"本轮空跑内容不作为长期认知保留。"});
    EXPECT_EQ(result.cardCandidates.size(), 2);
    EXPECT_TRUE(result.formCandidates.isEmpty());
    EXPECT_EQ(result.generatedAt, kSynthNow);
    EXPECT_EQ(result.inputWatermark, kSynthSince);
    EXPECT_EQ(
        result.accountDreamMarkdown,
        "# DREAM\n\n## Latest\n\n- Run: `r1`\n- Generated: 2026-03-02 20:05\n"
        "- Since: 2026-03-01 06:00\n- Activities: 0\n- Changed files: 0\n\n"
        "## Visible Report\n\n本轮 Dream 处理了 0 条活动、0 个文件变化。\n形成 0 个经历片段。\n"
        "今日重点: 今天可以从一个明确的问题或任务开始，让 Murn 形成新的高质量经历片段。\n\n"
        "## Yesterday Progress\n\n- 本轮没有发现明显新增活动，已记录空跑结果。\n\n"
        "## Today Focus\n\n- 今天可以从一个明确的问题或任务开始，让 Murn "
        "形成新的高质量经历片段。\n\n"
        "## Memory Candidates\n\n- None\n\n## File Highlights\n\n- None\n\n"
        "## Card Candidates\n\n- 昨日进展: 本轮没有发现明显新增活动，已记录空跑结果。\n"
        "- 今日重点: 今天可以从一个明确的问题或任务开始，让 Murn 形成新的高质量经历片段。\n\n"
        "## Form Candidates\n\n- None\n\n## Report Materials\n\n- None");
}

TEST(AutoDreamSynthesizerTest, TheActivitiesEpisodeWeighsWhatHappened) {
    struct Case {
        QList<MurnActivity> activities;
        double importance;
        std::optional<QString> mergeAction;  // none: decayed
    };
    const auto home = MurnActivityType::homeConversation;
    const Case cases[] = {
        {{synthActivity(1, home, "a"), synthActivity(2, home, "b")}, 0.52, std::nullopt},
        {{synthActivity(1, home, "a"), synthActivity(2, home, "b"), synthActivity(3, home, "c")},
         0.68,
         "new"},
        {{synthActivity(1, home, "a", true)}, 0.86, "reinforce"},
        {{synthActivity(1, MurnActivityType::velmicTaskCompleted, "done")}, 0.78, "reinforce"},
    };
    for (const Case& c : cases) {
        AutoDreamInput input;
        input.murns.append(synthMurn(4, "助理", c.activities));
        const AutoDreamResult result = synthesize(input);
        ASSERT_EQ(result.episodes.size(), 1);
        const AutoDreamEpisode& episode = result.episodes.first();
        EXPECT_EQ(episode.id, "episode_r1_4_activities");
        EXPECT_DOUBLE_EQ(episode.importance, c.importance);
        if (c.mergeAction) {
            ASSERT_EQ(result.memoryCandidates.size(), 1);
            EXPECT_EQ(result.memoryCandidates.first().mergeAction, *c.mergeAction);
            EXPECT_DOUBLE_EQ(result.memoryCandidates.first().confidence, c.importance);
            EXPECT_EQ(result.memoryCandidates.first().type, "open_loop");
        } else {
            EXPECT_TRUE(result.memoryCandidates.isEmpty());
            EXPECT_EQ(result.memoryMergeActions.first()["action"], "decay");
        }
    }
}

TEST(AutoDreamSynthesizerTest, AccountFilesAskForConfirmationAndFilesAreDescribed) {
    AutoDreamInput input;
    input.accountFiles.append(
        {"/a/plan.md", "plan.md", kSynthSince.addSecs(90), 30, QString(200, u'计')});
    input.accountFiles.append({"/a/empty.md", "empty.md", kSynthSince.addSecs(30), 3, "  "});
    const AutoDreamResult result = synthesize(input);
    ASSERT_EQ(result.episodes.size(), 1);
    const AutoDreamEpisode& episode = result.episodes.first();
    EXPECT_EQ(episode.id, "episode_r1_account_files");
    EXPECT_EQ(episode.scope, "account");
    EXPECT_DOUBLE_EQ(episode.importance, 0.66);
    EXPECT_EQ(episode.from, kSynthSince.addSecs(30));
    EXPECT_EQ(episode.to, kSynthSince.addSecs(90));
    EXPECT_EQ(episode.summary,
              "账号根目录下有 2 个非 Murn 文本文件发生变化，典型内容包括 plan.md: " +
                  QString(140, u'计') + "...；empty.md。");
    ASSERT_EQ(result.memoryCandidates.size(), 1);
    EXPECT_EQ(result.memoryCandidates.first().type, "project_fact");
    EXPECT_EQ(result.memoryCandidates.first().mergeAction, "needs_confirmation");
    EXPECT_TRUE(result.memoryCandidates.first().requiresUserConfirmation);
    EXPECT_EQ(result.forgottenItems, QStringList{"账号级候选暂不直接写入长期记忆，等待用户确认。"});
    EXPECT_TRUE(result.questionsForUser.first().startsWith(
        "账号级文件变化是否应该纳入长期记忆，还是只作为今日报告素材？例如 plan.md: "));
}

// What the user reads of a note: no front matter, comments or markdown marks.
TEST(AutoDreamSynthesizerTest, DescriptionsAndFirstLinesReadAsPlainText) {
    const struct {
        const char* content;
        const char* read;
    } cases[] = {
        {"--- name: 睡眠 description: 作息 --- # 睡眠笔记 - **规律** 作息", "睡眠笔记 规律 作息"},
        {"<!-- 自动生成，请勿编辑 --> > 引用 `代码` 与 __强调__", "引用 代码 与 强调"},
        {"<!-- 未闭合的注释", ""},
        {"正文 --- 分隔 # 不是标题#", "正文 --- 分隔 不是标题#"},
        {"1 - 2 > 0", "1 2 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        AutoDreamInput input;
        input.accountFiles.append(
            {"/a/note.md", "note.md", kSynthSince.addSecs(90), 30, QString::fromUtf8(c.content)});
        const QString read = QString::fromUtf8(c.read);
        const QString described =
            read.isEmpty() ? QStringLiteral("note.md") : QStringLiteral("note.md: ") + read;
        EXPECT_EQ(synthesize(input).episodes.first().summary,
                  "账号根目录下有 1 个非 Murn 文本文件发生变化，典型内容包括 " + described + "。");
    }
    AutoDreamInput input;
    AutoDreamMurnInput murn = synthMurn(
        4, "助理",
        {synthActivity(1, MurnActivityType::homeConversation,
                       "---\nname: 复诊\n---\n<!-- 提示 -->\n## 下一步：复诊安排\n细节")});
    input.murns.append(murn);
    EXPECT_EQ(synthesize(input).openLoops, QStringList{"助理: 下一步：复诊安排"});
}

TEST(AutoDreamSynthesizerTest, OpenLoopsFirstLinesAndTheMurnDream) {
    const QString longLine(200, u'长');
    AutoDreamInput input;
    AutoDreamMurnInput murn = synthMurn(
        4, "助理",
        {synthActivity(1, MurnActivityType::homeConversation, "\n  下一步：复诊安排  \n细节"),
         synthActivity(2, MurnActivityType::dailyReport, "普通日报"),
         synthActivity(3, MurnActivityType::velmicTaskCompleted, longLine),
         synthActivity(4, MurnActivityType::homeConversation, "闲聊")});
    murn.files.append({"/m/a.md", "a.md", kSynthSince.addSecs(5), 12, "文件内容"});
    input.murns.append(murn);
    const AutoDreamResult result = synthesize(input);
    EXPECT_EQ(result.openLoops,
              (QStringList{"助理: 下一步：复诊安排", "助理: " + longLine.left(80) + "..."}));
    EXPECT_EQ(result.todayFocus.first(), "优先处理 2 个未闭环事项");
    EXPECT_EQ(
        result.episodes.first().summary,
        "助理 在本轮 Dream 中新增 4 条活动，主要包括 首页对话 2 条、日报 1 条、任务完成 1 条。");
    ASSERT_EQ(result.murnDreamMarkdown.size(), 1);
    EXPECT_EQ(result.murnDreamMarkdown.first().first, "m4");
    const QString& markdown = result.murnDreamMarkdown.first().second;
    EXPECT_TRUE(markdown.startsWith("# 助理 DREAM\n\n## Latest\n\n- Run: `r1`\n"));
    EXPECT_TRUE(
        markdown.contains("- Activities: 4\n- Changed files: 1\n\n## Activity Replay\n\n"
                          "- 首页对话: 下一步：复诊安排\n- 日报: 普通日报\n"));
    EXPECT_TRUE(markdown.contains("## Workspace Changes\n\n- a.md: 文件内容 (12 bytes)\n\n"));
    EXPECT_TRUE(markdown.contains("## Key Context\n\n- None\n\n"));
    EXPECT_TRUE(
        markdown.endsWith("## Open Loops\n\n- 下一步：复诊安排\n- " + longLine.left(80) + "..."));
}

TEST(AutoDreamSynthesizerTest, OnlyMurnsThatRunLocallyGetADreamAndAtMostThreeQuestions) {
    AutoDreamInput input;
    for (qint64 id = 1; id <= 4; ++id) input.murns.append(synthMurn(id, QString("M%1").arg(id)));
    AutoDreamMurnInput quiet = synthMurn(9, "静默");
    quiet.hasPreviousDream = true;
    input.murns.append(quiet);
    const AutoDreamResult result = synthesize(input);
    EXPECT_EQ(result.questionsForUser.size(), 3);
    EXPECT_EQ(result.formCandidates.size(), 3);
    EXPECT_EQ(result.murnDreamMarkdown.size(), 4);
    for (const auto& [dirName, markdown] : result.murnDreamMarkdown) EXPECT_NE(dirName, "m9");
    EXPECT_EQ(result.memoryMergeActions.last()["action"], "update");
}

}  // namespace
}  // namespace quintarel
