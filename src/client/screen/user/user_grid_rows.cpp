#include "client/screen/user/user_grid_rows.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QSet>
#include <algorithm>

namespace client {

namespace {

Q_LOGGING_CATEGORY(lcUserGrid, "client.userdata")

const QString kNone = QStringLiteral("-");

QList<framework::DataGridColumn> fixedColumns() {
    using framework::DataGridColumn;
    using framework::DataGridFrozen;
    QList<DataGridColumn> columns{
        {.key = QStringLiteral("ID"), .title = QStringLiteral("用户ID"), .width = 100},
        {.key = QStringLiteral("SubjectNum"), .title = QStringLiteral("编号"), .width = 120},
        {.key = QStringLiteral("SubjectName"), .title = QStringLiteral("昵称"), .width = 120},
        {.key = QStringLiteral("StartTime"), .title = QStringLiteral("开始时间"), .width = 220},
        {.key = QStringLiteral("EndTime"), .title = QStringLiteral("完成时间"), .width = 220}};
    columns.first().frozen = DataGridFrozen::Start;
    for (int i = 1; i < columns.size(); ++i) columns[i].movable = true;
    return columns;
}

framework::DataGridColumn dataColumn(QString key, const QString& title) {
    QString flat = title;
    flat.remove(u'\n').remove(u'\r');
    return {.key = std::move(key), .title = flat, .width = 160, .movable = true};
}

framework::DataGridRow fixedCells(const framework::UserData& record,
                                  const std::optional<QString>& number,
                                  const std::optional<QString>& name) {
    return {QString::number(record.userId), number && !number->isEmpty() ? *number : kNone,
            name && !name->isEmpty() ? *name : kNone, gridTimeText(record.startTime.value_or(-1)),
            gridTimeText(record.createTime)};
}

QList<models::CategoryItemData> categoriesOf(const models::UserSummary& summary) {
    if (summary.summary.isEmpty()) return {};
    try {
        return summary.categories();
    } catch (const std::exception& e) {
        qCDebug(lcUserGrid).noquote()
            << QStringLiteral("表单摘要无法读取 id=%1: %2").arg(summary.id).arg(e.what());
        return {};
    }
}

// The distinct categories, first met by nodeId, ascending nodeId.
QList<models::CategoryItemData> distinctCategories(const QList<models::UserSummary>& summaries) {
    QList<models::CategoryItemData> kept;
    QSet<qint64> seen;
    for (const auto& summary : summaries) {
        for (const auto& category : categoriesOf(summary)) {
            if (seen.contains(category.nodeId)) continue;
            seen.insert(category.nodeId);
            kept.append(category);
        }
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto& a, const auto& b) { return a.nodeId < b.nodeId; });
    return kept;
}

QString answerText(const framework::Json& answer) {
    if (answer.is_null()) return kNone;
    if (answer.is_string()) return QString::fromStdString(answer.get<std::string>());
    if (answer.is_array()) {
        QStringList parts;
        for (const auto& part : answer) parts.append(answerText(part));
        return parts.join(u',');
    }
    return QString::fromStdString(answer.dump());
}

}  // namespace

QString gridTimeText(qint64 ms) {
    if (ms <= 0) return QStringLiteral("/");
    return QDateTime::fromMSecsSinceEpoch(ms).toString(
        QStringLiteral("yyyy年MM月dd日HH时mm分ss秒"));
}

QList<framework::DataGridColumn> generateSummaryPlutoColumn(
    const QList<models::UserSummary>& summaries) {
    QList<framework::DataGridColumn> columns = fixedColumns();
    for (const auto& category : distinctCategories(summaries)) {
        columns.append(
            dataColumn(QString::number(category.nodeId), category.text.value_or(QString())));
    }
    return columns;
}

QList<framework::DataGridRow> generateSummaryPlutoRows(
    const QList<models::UserSummary>& summaries) {
    const QList<models::CategoryItemData> categories = distinctCategories(summaries);
    QList<framework::DataGridRow> rows;
    rows.reserve(summaries.size());
    for (const auto& summary : summaries) {
        framework::DataGridRow row = fixedCells(summary, summary.twinNum, summary.twinName);
        const QList<models::CategoryItemData> own = categoriesOf(summary);
        for (const auto& category : categories) {
            const auto it = std::find_if(
                own.begin(), own.end(), [&](const auto& c) { return c.nodeId == category.nodeId; });
            row.append(it == own.end() ? kNone : it->content());
        }
        rows.append(std::move(row));
    }
    return rows;
}

UserGridContent quizDetailContent(const std::optional<models::UserQuizDetail>& detail) {
    if (!detail) return {};
    UserGridContent content{fixedColumns(), {}};
    for (const auto& question : detail->questionList) {
        content.columns.append(
            dataColumn(QStringLiteral("q") + QString::number(question.nodeId), question.text));
    }
    for (const auto& dimension : detail->dimList) {
        content.columns.append(
            dataColumn(QStringLiteral("d") + QString::number(dimension.dimId), dimension.text));
    }
    for (const auto& quiz : detail->userQuizList) {
        framework::DataGridRow row = fixedCells(quiz, quiz.twinNum, quiz.twinName);
        framework::Json scores = framework::Json::object();
        try {
            if (!quiz.scores.isEmpty()) scores = framework::json::parse(quiz.scores);
        } catch (const std::exception& e) {
            qCDebug(lcUserGrid).noquote()
                << QStringLiteral("问卷答案无法读取 id=%1: %2").arg(quiz.id).arg(e.what());
        }
        for (const auto& question : detail->questionList) {
            const std::string key = std::to_string(question.nodeId);
            row.append(scores.is_object() && scores.contains(key) ? answerText(scores[key])
                                                                  : kNone);
        }
        QList<models::QuizSettleItemData> settled;
        try {
            settled = quiz.settleItems();
        } catch (const std::exception& e) {
            qCDebug(lcUserGrid).noquote()
                << QStringLiteral("问卷结果无法读取 id=%1: %2").arg(quiz.id).arg(e.what());
        }
        for (const auto& dimension : detail->dimList) {
            const auto it = std::find_if(settled.begin(), settled.end(),
                                         [&](const auto& s) { return s.dimId == dimension.dimId; });
            row.append(it == settled.end() ? kNone : QString::number(it->score));
        }
        content.rows.append(std::move(row));
    }
    return content;
}

}  // namespace client
