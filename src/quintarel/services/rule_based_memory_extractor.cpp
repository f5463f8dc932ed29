#include "quintarel/services/rule_based_memory_extractor.h"

#include <QHash>
#include <QStringList>

#include "framework/core/clock.h"
#include "quintarel/quintarel_logging.h"

namespace quintarel {

namespace {

constexpr int kBulletsPerGroup = 5;
constexpr qsizetype kSummaryChars = 120;

QString groupLabel(models::MurnActivityType type) {
    using T = models::MurnActivityType;
    switch (type) {
        case T::homeConversation:
            return QStringLiteral("对话");
        case T::clientConversation:
            return QStringLiteral("关键对话");
        case T::velmicTaskCompleted:
            return QStringLiteral("智能体任务");
        case T::dailyReport:
            return QStringLiteral("每日报告");
        case T::roundsReminder:
            return QStringLiteral("提醒");
        case T::userAnnotation:
            return QStringLiteral("手动标注");
        case T::knowledgeCard:
            return QStringLiteral("知识卡片");
    }
    return {};
}

QString firstNonBlankLine(const QString& text) {
    for (const QString& line : text.split(u'\n')) {
        if (!line.trimmed().isEmpty()) return line.trimmed();
    }
    return {};
}

QString trimTrailing(QString text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) --end;
    text.truncate(end);
    return text;
}

}  // namespace

QString RuleBasedMemoryExtractor::summarize(const QString& content) {
    QString summary;
    const qsizetype blank = content.indexOf(QStringLiteral("\n\n"));
    if (blank > 0) {
        const QString title = content.left(blank).trimmed();
        const QString body = content.mid(blank + 2).trimmed();
        if (!body.isEmpty()) summary = title + QStringLiteral("：") + firstNonBlankLine(body);
    }
    if (summary.isEmpty()) {
        const QString line = firstNonBlankLine(content);
        summary = line.isEmpty() ? content : line;
    }
    if (summary.size() > kSummaryChars) summary = summary.left(kSummaryChars) + QStringLiteral("…");
    return summary;
}

QString RuleBasedMemoryExtractor::removeSection(const QString& text, const QString& label) {
    if (text.isEmpty()) return text;
    const QString heading = QStringLiteral("## ") + label;
    QStringList kept;
    bool skipping = false;
    for (const QString& line : text.split(u'\n')) {
        if (line.trimmed() == heading) {
            skipping = true;
            continue;
        }
        if (skipping && line.startsWith(QStringLiteral("## "))) skipping = false;
        if (!skipping) kept.append(line);
    }
    return kept.join(u'\n');
}

QCoro::Task<QString> RuleBasedMemoryExtractor::extract(QList<models::MurnActivity> activities,
                                                       QString murnId, QString existingMemory,
                                                       std::optional<MurnMemoryProfile>) {
    if (activities.isEmpty()) co_return existingMemory;
    qCDebug(lcQuintarel).noquote()
        << QStringLiteral("RuleBasedMemoryExtractor: extracting %1 activities for %2")
               .arg(activities.size())
               .arg(murnId);
    const QString today = framework::Clock::now().date().toString(QStringLiteral("yyyy-MM-dd"));
    QString result = trimTrailing(removeSection(existingMemory, today));
    if (!result.isEmpty()) result += QStringLiteral("\n\n");
    result += QStringLiteral("## ") + today + QStringLiteral("\n\n");

    QList<models::MurnActivityType> order;
    QHash<int, QList<const models::MurnActivity*>> groups;
    for (const auto& activity : activities) {
        const int key = int(activity.type);
        if (!groups.contains(key)) order.append(activity.type);
        groups[key].append(&activity);
    }
    for (const auto type : order) {
        const auto& group = groups[int(type)];
        result += QStringLiteral("### ") + groupLabel(type) + u'\n';
        for (qsizetype i = 0; i < group.size() && i < kBulletsPerGroup; ++i)
            result += QStringLiteral("- ") + summarize(group[i]->content) + u'\n';
        if (group.size() > kBulletsPerGroup)
            result += QStringLiteral("- …（共 %1 条）\n").arg(group.size());
        result += u'\n';
    }
    co_return trimTrailing(result);
}

}  // namespace quintarel
