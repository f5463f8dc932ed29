#include "quintarel/services/dream/auto_dream_synthesizer.h"

#include <QRegularExpression>
#include <algorithm>

#include "framework/core/clock.h"

namespace quintarel {

using framework::Json;
using models::MurnActivity;
using models::MurnActivityType;

namespace {

constexpr double kSynthCandidateThreshold = 0.55;
constexpr double kSynthReinforceThreshold = 0.75;
constexpr qsizetype kSynthListItems = 12;
constexpr qsizetype kSynthFirstLineLength = 80;
constexpr qsizetype kSynthDescribedPreview = 140;

QString synthNumber(qint64 n) { return QString::number(n); }

QString synthTime(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString synthTrimEnd(QString text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace()) --end;
    text.truncate(end);
    return text;
}

QString synthTypeLabel(MurnActivityType type) {
    switch (type) {
        case MurnActivityType::homeConversation:
            return QStringLiteral("首页对话");
        case MurnActivityType::clientConversation:
            return QStringLiteral("客户对话");
        case MurnActivityType::velmicTaskCompleted:
            return QStringLiteral("任务完成");
        case MurnActivityType::dailyReport:
            return QStringLiteral("日报");
        case MurnActivityType::roundsReminder:
            return QStringLiteral("提醒");
        case MurnActivityType::userAnnotation:
            return QStringLiteral("用户标注");
        case MurnActivityType::knowledgeCard:
            return QStringLiteral("知识卡片");
    }
    return QString();
}

// What a person reads of a note: without a leading YAML front matter, HTML comments and the
// markdown marks of headings, quotes, list items, emphasis and code. Line breaks are kept.
QString synthReadable(const QString& text) {
    static const QRegularExpression frontMatter(QStringLiteral(R"(\A\s*---\s.*?\s---(\s|\z))"),
                                                QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression comment(QStringLiteral("<!--.*?(-->|\\z)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression blockMark(QStringLiteral(R"((^|[ \t])(#{1,6}|>|[-*+])[ \t]+)"),
                                              QRegularExpression::MultilineOption);
    static const QRegularExpression inlineMark(QStringLiteral(R"(\*\*|__|`)"));
    static const QRegularExpression blanks(QStringLiteral("[ \t]{2,}"));
    QString readable = text;
    readable.remove(frontMatter).remove(comment);
    readable.replace(blockMark, QStringLiteral("\\1")).remove(inlineMark);
    return readable.replace(blanks, QStringLiteral(" ")).trimmed();
}

QString synthDescribe(const AutoDreamFileSnapshot& file) {
    QString preview = synthReadable(file.preview.value_or(QString()));
    if (preview.isEmpty()) return file.relativePath;
    if (preview.size() > kSynthDescribedPreview)
        preview = preview.left(kSynthDescribedPreview) + QStringLiteral("...");
    return file.relativePath + QStringLiteral(": ") + preview;
}

QString synthDescribeFirst(const QList<AutoDreamFileSnapshot>& files, qsizetype count) {
    QStringList described;
    for (qsizetype i = 0; i < files.size() && i < count; ++i)
        described.append(synthDescribe(files[i]));
    return described.join(QStringLiteral("；"));
}

QString synthFirstLine(const QString& text) {
    for (const QString& raw : synthReadable(text).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) continue;
        return line.size() > kSynthFirstLineLength
                   ? line.left(kSynthFirstLineLength) + QStringLiteral("...")
                   : line;
    }
    return QString();
}

bool synthLooksLikeOpenLoop(const MurnActivity& activity) {
    if (activity.type == MurnActivityType::velmicTaskCompleted || activity.triggerMemoryUpdate)
        return true;
    static const QStringList markers = {QStringLiteral("TODO"),   QStringLiteral("待办"),
                                        QStringLiteral("下一步"), QStringLiteral("需要"),
                                        QStringLiteral("?"),      QStringLiteral("？")};
    return std::any_of(markers.cbegin(), markers.cend(),
                       [&activity](const QString& m) { return activity.content.contains(m); });
}

QString synthTypeSummary(const QList<MurnActivity>& activities) {
    QList<std::pair<MurnActivityType, int>> counts;
    for (const MurnActivity& a : activities) {
        auto it = std::find_if(counts.begin(), counts.end(),
                               [&a](const auto& entry) { return entry.first == a.type; });
        if (it == counts.end()) {
            counts.append({a.type, 1});
        } else {
            ++it->second;
        }
    }
    QStringList parts;
    for (const auto& [type, count] : counts)
        parts.append(synthTypeLabel(type) + u' ' + synthNumber(count) + QStringLiteral(" 条"));
    return parts.join(QStringLiteral("、"));
}

double synthActivityImportance(const QList<MurnActivity>& activities) {
    if (std::any_of(activities.cbegin(), activities.cend(),
                    [](const MurnActivity& a) { return a.triggerMemoryUpdate; }))
        return 0.86;
    if (std::any_of(activities.cbegin(), activities.cend(), [](const MurnActivity& a) {
            return a.type == MurnActivityType::velmicTaskCompleted;
        }))
        return 0.78;
    return activities.size() < 3 ? 0.52 : 0.68;
}

QStringList synthFileRefs(const QList<AutoDreamFileSnapshot>& files) {
    QStringList refs;
    for (const AutoDreamFileSnapshot& f : files)
        refs.append(QStringLiteral("file:") + f.relativePath);
    return refs;
}

std::pair<QDateTime, QDateTime> synthSpan(const QList<AutoDreamFileSnapshot>& files) {
    QDateTime from = files.first().modifiedAt;
    QDateTime to = from;
    for (const AutoDreamFileSnapshot& f : files) {
        from = std::min(from, f.modifiedAt);
        to = std::max(to, f.modifiedAt);
    }
    return {from, to};
}

QList<AutoDreamEpisode> synthEpisodes(const AutoDreamInput& input) {
    QList<AutoDreamEpisode> episodes;
    const QString prefix = QStringLiteral("episode_") + input.runId + u'_';
    for (const AutoDreamMurnInput& murn : input.murns) {
        const QString murnId = synthNumber(murn.murnId);
        if (!murn.activities.isEmpty()) {
            QStringList refs;
            for (const MurnActivity& a : murn.activities)
                refs.append(QStringLiteral("activity:") + murnId + u':' + synthNumber(a.id));
            episodes.append(
                {prefix + murnId + QStringLiteral("_activities"), QStringLiteral("murn"), murnId,
                 murn.name + QStringLiteral(" 的新增活动"),
                 murn.name + QStringLiteral(" 在本轮 Dream 中新增 ") +
                     synthNumber(murn.activities.size()) + QStringLiteral(" 条活动，主要包括 ") +
                     synthTypeSummary(murn.activities) + QStringLiteral("。"),
                 refs, murn.activities.first().timestamp, murn.activities.last().timestamp,
                 synthActivityImportance(murn.activities)});
        }
        if (!murn.contextFiles.isEmpty()) {
            const auto [from, to] = synthSpan(murn.contextFiles);
            episodes.append({prefix + murnId + QStringLiteral("_context"), QStringLiteral("murn"),
                             murnId, murn.name + QStringLiteral(" 的关键上下文"),
                             murn.name + QStringLiteral(" 的关键上下文文件包括 ") +
                                 synthDescribeFirst(murn.contextFiles, 3) + QStringLiteral("。"),
                             synthFileRefs(murn.contextFiles), from, to, 0.72});
        }
        if (!murn.files.isEmpty()) {
            const auto [from, to] = synthSpan(murn.files);
            episodes.append({prefix + murnId + QStringLiteral("_files"), QStringLiteral("murn"),
                             murnId, murn.name + QStringLiteral(" 的工作区变化"),
                             murn.name + QStringLiteral(" 工作区有 ") +
                                 synthNumber(murn.files.size()) +
                                 QStringLiteral(" 个文本文件发生变化，最新变化为 ") +
                                 synthDescribe(murn.files.first()) + QStringLiteral("。"),
                             synthFileRefs(murn.files), from, to, 0.58});
        }
    }
    if (!input.accountFiles.isEmpty()) {
        const auto [from, to] = synthSpan(input.accountFiles);
        episodes.append({prefix + QStringLiteral("account_files"), QStringLiteral("account"),
                         std::nullopt, QStringLiteral("账号级工作区变化"),
                         QStringLiteral("账号根目录下有 ") +
                             synthNumber(input.accountFiles.size()) +
                             QStringLiteral(" 个非 Murn 文本文件发生变化，典型内容包括 ") +
                             synthDescribeFirst(input.accountFiles, 3) + QStringLiteral("。"),
                         synthFileRefs(input.accountFiles), from, to, 0.66});
    }
    return episodes;
}

QList<AutoDreamMemoryCandidate> synthCandidates(const QList<AutoDreamEpisode>& episodes) {
    QList<AutoDreamMemoryCandidate> candidates;
    for (const AutoDreamEpisode& e : episodes) {
        if (e.importance < kSynthCandidateThreshold) continue;
        const bool account = e.scope == QLatin1String("account");
        candidates.append(
            {account ? QStringLiteral("project_fact") : QStringLiteral("open_loop"), e.scope,
             e.murnId, e.summary, std::clamp(e.importance, 0.5, 0.9), QStringList{e.id},
             account ? QStringLiteral("needs_confirmation")
                     : (e.importance >= kSynthReinforceThreshold ? QStringLiteral("reinforce")
                                                                 : QStringLiteral("new")),
             account});
    }
    return candidates;
}

Json synthRefsJson(const QStringList& refs) {
    Json out = Json::array();
    for (const QString& r : refs) out.push_back(r);
    return out;
}

bool synthAnyPreviousDream(const AutoDreamInput& input) {
    return std::any_of(input.murns.cbegin(), input.murns.cend(),
                       [](const AutoDreamMurnInput& m) { return m.hasPreviousDream; });
}

QList<Json> synthMergeActions(const AutoDreamInput& input, const QList<AutoDreamEpisode>& episodes,
                              const QList<AutoDreamMemoryCandidate>& candidates) {
    QList<Json> actions;
    for (const AutoDreamMemoryCandidate& c : candidates) {
        actions.append(
            Json{{"action", c.mergeAction},
                 {"scope", c.scope},
                 {"murnId", framework::json::orNull(c.murnId)},
                 {"content", c.content},
                 {"confidence", c.confidence},
                 {"evidenceRefs", synthRefsJson(c.evidenceRefs)},
                 {"reason", c.requiresUserConfirmation ? QStringLiteral("账号级候选需要用户确认")
                                                       : QStringLiteral("由当前增量自动提取")}});
    }
    for (const AutoDreamEpisode& e : episodes) {
        if (e.importance >= kSynthCandidateThreshold) continue;
        actions.append(
            Json{{"action", "decay"},
                 {"scope", e.scope},
                 {"murnId", framework::json::orNull(e.murnId)},
                 {"content", e.summary},
                 {"reason", QStringLiteral("重要性较低，仅保留在本轮报告中，不晋升长期记忆。")}});
    }
    if (synthAnyPreviousDream(input)) {
        actions.append(
            Json{{"action", "update"},
                 {"scope", "account"},
                 {"reason", QStringLiteral("存在历史 Dream，可用于校正已有认知而非仅新增条目。")}});
    }
    return actions;
}

QStringList synthForgotten(const AutoDreamInput& input,
                           const QList<AutoDreamMemoryCandidate>& candidates) {
    QStringList items;
    if (std::any_of(candidates.cbegin(), candidates.cend(),
                    [](const AutoDreamMemoryCandidate& c) { return c.requiresUserConfirmation; }))
        items.append(QStringLiteral("账号级候选暂不直接写入长期记忆，等待用户确认。"));
    if (input.totalActivities() == 0 && input.totalChangedFiles() == 0)
        items.append(QStringLiteral("本轮空跑内容不作为长期认知保留。"));
    return items;
}

QStringList synthProgress(const AutoDreamInput& input) {
    QStringList progress;
    for (const AutoDreamMurnInput& m : input.murns) {
        if (!m.activities.isEmpty())
            progress.append(m.name + QStringLiteral(": 新增 ") + synthNumber(m.activities.size()) +
                            QStringLiteral(" 条活动"));
        if (!m.files.isEmpty())
            progress.append(m.name + QStringLiteral(": ") + synthNumber(m.files.size()) +
                            QStringLiteral(" 个工作区文件发生变化，最新变化为 ") +
                            synthDescribe(m.files.first()));
        if (!m.contextFiles.isEmpty())
            progress.append(m.name + QStringLiteral(": 读取关键上下文 ") +
                            synthDescribeFirst(m.contextFiles, 2));
    }
    if (!input.accountFiles.isEmpty())
        progress.append(QStringLiteral("账号工作区: ") + synthNumber(input.accountFiles.size()) +
                        QStringLiteral(" 个文件发生变化，典型内容包括 ") +
                        synthDescribeFirst(input.accountFiles, 2));
    if (progress.isEmpty())
        progress.append(QStringLiteral("本轮没有发现明显新增活动，已记录空跑结果。"));
    return progress.mid(0, 8);
}

QStringList synthFileHighlights(const AutoDreamInput& input) {
    QStringList highlights;
    for (const AutoDreamMurnInput& m : input.murns) {
        for (qsizetype i = 0; i < m.contextFiles.size() && i < 3; ++i)
            highlights.append(m.name + QStringLiteral(": ") + synthDescribe(m.contextFiles[i]));
        for (qsizetype i = 0; i < m.files.size() && i < 2; ++i)
            highlights.append(m.name + QStringLiteral(": ") + synthDescribe(m.files[i]));
    }
    for (qsizetype i = 0; i < input.accountFiles.size() && i < 5; ++i)
        highlights.append(QStringLiteral("账号: ") + synthDescribe(input.accountFiles[i]));
    return highlights;
}

QStringList synthOpenLoops(const AutoDreamInput& input) {
    QStringList loops;
    for (const AutoDreamMurnInput& m : input.murns) {
        for (const MurnActivity& a : m.activities) {
            if (synthLooksLikeOpenLoop(a))
                loops.append(m.name + QStringLiteral(": ") + synthFirstLine(a.content));
        }
    }
    return loops.mid(0, 8);
}

QStringList synthTodayFocus(const AutoDreamInput& input, const QStringList& openLoops) {
    if (!openLoops.isEmpty()) {
        QStringList focus{QStringLiteral("优先处理 ") + synthNumber(openLoops.size()) +
                          QStringLiteral(" 个未闭环事项")};
        focus.append(openLoops.mid(0, 2));
        return focus;
    }
    const auto active =
        std::find_if(input.murns.cbegin(), input.murns.cend(),
                     [](const AutoDreamMurnInput& m) { return !m.activities.isEmpty(); });
    if (active == input.murns.cend())
        return {
            QStringLiteral("今天可以从一个明确的问题或任务开始，让 Murn 形成新的高质量经历片段。")};
    return {QStringLiteral("继续推进 ") + active->name + QStringLiteral(" 的最新上下文"),
            QStringLiteral("检查本轮 Dream 生成的记忆候选是否需要晋升到长期记忆")};
}

QStringList synthQuestions(const AutoDreamInput& input) {
    QStringList questions;
    if (!input.accountFiles.isEmpty())
        questions.append(
            QStringLiteral("账号级文件变化是否应该纳入长期记忆，还是只作为今日报告素材？例如 ") +
            synthDescribe(input.accountFiles.first()));
    int asked = 0;
    for (const AutoDreamMurnInput& m : input.murns) {
        if (asked == 3) break;
        if (!m.shouldRunLocalDream()) continue;
        questions.append(m.name + QStringLiteral(" 的本轮 Dream 是否需要生成用户可见卡片？"));
        ++asked;
    }
    return questions;
}

QStringList synthNextActions(const AutoDreamInput& input, const QStringList& openLoops) {
    QStringList actions;
    if (!openLoops.isEmpty())
        actions.append(QStringLiteral("把未闭环事项转成可确认的卡片或待办。"));
    if (input.totalActivities() > 0)
        actions.append(QStringLiteral("复核高优先级活动，决定是否晋升到 MEMORY.md。"));
    if (input.totalChangedFiles() > 0)
        actions.append(QStringLiteral("检查新增文件摘要是否需要更细粒度的解析器。"));
    if (actions.isEmpty())
        actions.append(QStringLiteral("保持 Dream 后台运行，等待新的账号数据。"));
    return actions;
}

QStringList synthCards(const QStringList& progress, const QStringList& focus,
                       const QStringList& openLoops) {
    QStringList cards;
    if (!progress.isEmpty()) cards.append(QStringLiteral("昨日进展: ") + progress.first());
    if (!focus.isEmpty()) cards.append(QStringLiteral("今日重点: ") + focus.first());
    if (!openLoops.isEmpty()) cards.append(QStringLiteral("待确认: ") + openLoops.first());
    return cards;
}

QString synthVisibleReport(const AutoDreamInput& input, qsizetype episodes,
                           const QStringList& focus, const QStringList& openLoops,
                           const QStringList& questions) {
    QString report;
    report += QStringLiteral("本轮 Dream 处理了 ") + synthNumber(input.totalActivities()) +
              QStringLiteral(" 条活动、") + synthNumber(input.totalChangedFiles()) +
              QStringLiteral(" 个文件变化。\n");
    report += QStringLiteral("形成 ") + synthNumber(episodes) + QStringLiteral(" 个经历片段。\n");
    const auto withContext =
        std::count_if(input.murns.cbegin(), input.murns.cend(),
                      [](const AutoDreamMurnInput& m) { return !m.contextFiles.isEmpty(); });
    if (withContext > 0)
        report += QStringLiteral("读取了 ") + synthNumber(withContext) +
                  QStringLiteral(" 个 Murn 的关键上下文文件。\n");
    if (!focus.isEmpty()) report += QStringLiteral("今日重点: ") + focus.first() + u'\n';
    if (!openLoops.isEmpty())
        report += QStringLiteral("发现 ") + synthNumber(openLoops.size()) +
                  QStringLiteral(" 个可能未闭环事项。\n");
    if (!questions.isEmpty())
        report += QStringLiteral("有 ") + synthNumber(questions.size()) +
                  QStringLiteral(" 个问题需要用户后续确认。\n");
    return synthTrimEnd(report);
}

void synthWriteList(QString& out, const QString& title, const QStringList& items) {
    out += QStringLiteral("## ") + title + QStringLiteral("\n\n");
    if (items.isEmpty()) out += QStringLiteral("- None\n");
    for (qsizetype i = 0; i < items.size() && i < kSynthListItems; ++i)
        out += QStringLiteral("- ") + items[i] + u'\n';
    out += u'\n';
}

QString synthHeader(const QString& title, const QString& runId, const QDateTime& generatedAt,
                    const QDateTime& since, qint64 activities, qint64 changedFiles) {
    return QStringLiteral("# ") + title + QStringLiteral("\n\n## Latest\n\n- Run: `") + runId +
           QStringLiteral("`\n- Generated: ") + synthTime(generatedAt) +
           QStringLiteral("\n- Since: ") + synthTime(since) + QStringLiteral("\n- Activities: ") +
           synthNumber(activities) + QStringLiteral("\n- Changed files: ") +
           synthNumber(changedFiles) + QStringLiteral("\n\n");
}

QString synthMurnMarkdown(const AutoDreamMurnInput& murn, const QDateTime& generatedAt,
                          const AutoDreamInput& input) {
    QString out = synthHeader(murn.name + QStringLiteral(" DREAM"), input.runId, generatedAt,
                              input.since, murn.activities.size(), murn.files.size());
    QStringList replay;
    QStringList loops;
    for (const MurnActivity& a : murn.activities) {
        replay.append(synthTypeLabel(a.type) + QStringLiteral(": ") + synthFirstLine(a.content));
        if (synthLooksLikeOpenLoop(a)) loops.append(synthFirstLine(a.content));
    }
    QStringList changes;
    for (const AutoDreamFileSnapshot& f : murn.files)
        changes.append(synthDescribe(f) + QStringLiteral(" (") + synthNumber(f.sizeBytes) +
                       QStringLiteral(" bytes)"));
    QStringList context;
    for (const AutoDreamFileSnapshot& f : murn.contextFiles) context.append(synthDescribe(f));
    synthWriteList(out, QStringLiteral("Activity Replay"), replay);
    synthWriteList(out, QStringLiteral("Workspace Changes"), changes);
    synthWriteList(out, QStringLiteral("Key Context"), context);
    synthWriteList(out, QStringLiteral("Open Loops"), loops);
    return synthTrimEnd(out);
}

}  // namespace

AutoDreamResult AutoDreamSynthesizer::synthesize(const AutoDreamInput& input) const {
    AutoDreamResult result;
    result.generatedAt = framework::Clock::now();
    result.runId = input.runId;
    result.since = input.since;
    result.inputWatermark = input.watermark();
    result.manifest = input.manifest;
    result.episodes = synthEpisodes(input);
    result.memoryCandidates = synthCandidates(result.episodes);
    result.memoryMergeActions = synthMergeActions(input, result.episodes, result.memoryCandidates);
    result.forgottenItems = synthForgotten(input, result.memoryCandidates);
    result.yesterdayProgress = synthProgress(input);
    const QStringList highlights = synthFileHighlights(input);
    result.openLoops = synthOpenLoops(input);
    result.todayFocus = synthTodayFocus(input, result.openLoops);
    result.questionsForUser = synthQuestions(input);
    result.nextActions = synthNextActions(input, result.openLoops);
    result.cardCandidates =
        synthCards(result.yesterdayProgress, result.todayFocus, result.openLoops);
    result.formCandidates = result.questionsForUser.mid(0, 3);
    for (qsizetype i = 0; i < result.episodes.size() && i < 6; ++i)
        result.reportMaterials.append(result.episodes[i].summary);
    result.reportMaterials.append(highlights.mid(0, 4));
    result.visibleReport = synthVisibleReport(input, result.episodes.size(), result.todayFocus,
                                              result.openLoops, result.questionsForUser);
    for (const AutoDreamMurnInput& murn : input.murns) {
        if (murn.shouldRunLocalDream())
            result.murnDreamMarkdown.append(
                {murn.dirName, synthMurnMarkdown(murn, result.generatedAt, input)});
    }

    QString account = synthHeader(QStringLiteral("DREAM"), input.runId, result.generatedAt,
                                  input.since, input.totalActivities(), input.totalChangedFiles());
    account +=
        QStringLiteral("## Visible Report\n\n") + result.visibleReport + QStringLiteral("\n\n");
    QStringList candidateContents;
    for (const AutoDreamMemoryCandidate& c : result.memoryCandidates)
        candidateContents.append(c.content);
    synthWriteList(account, QStringLiteral("Yesterday Progress"), result.yesterdayProgress);
    synthWriteList(account, QStringLiteral("Today Focus"), result.todayFocus);
    synthWriteList(account, QStringLiteral("Memory Candidates"), candidateContents);
    synthWriteList(account, QStringLiteral("File Highlights"), highlights);
    synthWriteList(account, QStringLiteral("Card Candidates"), result.cardCandidates);
    synthWriteList(account, QStringLiteral("Form Candidates"), result.formCandidates);
    synthWriteList(account, QStringLiteral("Report Materials"), result.reportMaterials);
    result.accountDreamMarkdown = synthTrimEnd(account);
    return result;
}

}  // namespace quintarel
